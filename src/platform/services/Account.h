#pragma once
// The platform account, answered locally: a local account (open id and name) that logs in
// through the platform's own login panel, and a stored access token so that a later start
// finds the player still logged in. Requests answer on a later frame (see Pending).
//
// Files in the data location:
//   "taptap_account.json"  the local account: {"openid": "...", "name": "..."}; one that cannot
//                          be read is moved aside and a new account made (the player logs in again)
//   "taptap_token.json"    the stored login: {"access_token": "...", "openid": "..."}, mode 0600
// The access token is a secret: it is never written to the log, and no text of this service
// that reaches the game (errors, the profile's JSON) holds it.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/Pending.h"
#include "platform/services/PlatformSettings.h"

namespace platform {

struct AccessToken {
    std::string token;
};

struct TapProfile {
    std::string openid;
    std::string name;
    // The whole profile as JSON text, for the log.
    std::string toJson() const;
};

class AccountService {
public:
    // The code of a login the player cancelled in the login panel.
    static constexpr int kLoginCancelled = 80002;
    // The code of a profile request while nobody is logged in.
    static constexpr int kNotLoggedIn = 80001;
    static constexpr const char* kAccountFile = "taptap_account.json";
    static constexpr const char* kTokenFile = "taptap_token.json";

    static AccountService& instance();

    // The platform itself (region, analytics channel). Logs what it was given, never secrets.
    void initPlatform(const TapConfig& config);
    // The login service: the client id, and abroad the not-China flag and rounded corners.
    void initLogin(const std::string& clientId, bool notChina = false, bool roundCorner = false);
    bool platformReady() const { return platformReady_; }
    bool loginReady() const { return loginReady_; }
    const TapConfig& config() const { return config_; }
    bool notChina() const { return notChina_; }

    // Completes when a login for the local account is stored; fails (a platform error) when
    // none is. A stored login that cannot be read is moved aside (Files::keepAside), one made
    // for another account is forgotten: both mean logging in again.
    Pending<AccessToken> currentToken();
    // Shows the login panel; completes when the player confirms, fails with kLoginCancelled
    // when the player cancels, and with an error text when the login cannot be stored.
    Pending<AccessToken> login();
    // The profile of the logged-in player; fails with kNotLoggedIn when nobody is.
    Pending<TapProfile> getProfile();
    Pending<TapProfile> fetchProfile();
    // Forgets the stored login (the local account stays).
    void logout();

    // The login panel, for the bot and tests: open while a login waits for the player.
    bool panelOpen() const;
    void confirmPanel();
    void cancelPanel();

    std::filesystem::path accountFile() const;
    std::filesystem::path tokenFile() const;

    // Back to a service that was never initialised (tests).
    void reset();

private:
    friend class TapLoginPanel;
    void finishLogin(std::vector<Pending<AccessToken>> waiting, bool confirmed);
    TapProfile loadOrCreateAccount();
    // The stored login, or nullopt when there is none (a broken file is moved aside); throws
    // FileError when a broken file cannot be moved.
    std::optional<std::pair<AccessToken, std::string>> readToken() const;
    void writeToken(const AccessToken& token, const std::string& openid) const;

    TapConfig config_;
    bool platformReady_ = false;
    bool loginReady_ = false;
    bool notChina_ = false;
    bool roundCorner_ = false;
};

}  // namespace platform
