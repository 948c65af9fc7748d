#pragma once
// The anti-addiction kit, with local rules. Its settings live in "anti_addiction.json" in the
// data location, made with the defaults on first use:
//   {"realNameVerified": true, "adult": true}
// Rules, evaluated when the kit is started for a player:
//   not real-name verified                          -> kNeedRealName
//   verified adult                                  -> kCanPlay (500)
//   verified minor, Friday to Sunday 20:00-20:59    -> kCanPlay
//   verified minor at any other time                -> kTimeLimited
// A settings file that cannot be read is moved aside (Files::keepAside, so a typo loses
// nothing), the defaults are written in its place and the player is checked by them; only a
// file that cannot be moved or written is reported through the error callback.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace platform {

struct AntiAddictionConfig {
    std::string gameIdentifier;
    bool useTimeLimit = true;
    bool usePaymentLimit = true;
    bool showSwitchAccount = false;
};

struct AntiAddictionRules {
    bool realNameVerified = true;
    bool adult = true;
};

class AntiAddictionKit {
public:
    static constexpr int kCanPlay = 500;
    static constexpr int kNeedRealName = 1030;
    static constexpr int kTimeLimited = 1050;
    static constexpr const char* kSettingsFile = "anti_addiction.json";

    using ResultCallback = std::function<void(int code)>;
    using ErrorCallback = std::function<void(const std::string& error)>;

    static AntiAddictionKit& instance();

    void init(const AntiAddictionConfig& config, ResultCallback onResult, ErrorCallback onError);
    // Checks the player; the result (or error) callback runs on a later frame.
    void startup(bool useTapLogin, const std::string& openid);
    // The player has entered the game: the kit's play-time clock runs from here.
    void enterGame();

    bool initialised() const { return initialised_; }
    int initCount() const { return initCount_; }
    int startupCount() const { return startupCount_; }
    bool inGame() const { return inGame_; }
    const AntiAddictionConfig& config() const { return config_; }

    // The rules in the settings file (made with the defaults when missing); throws FileError.
    AntiAddictionRules loadRules() const;
    void saveRules(const AntiAddictionRules& rules) const;
    std::filesystem::path settingsFile() const;
    // The code the rules give at a local time.
    static int evaluate(const AntiAddictionRules& rules, std::chrono::system_clock::time_point localNow);

    // Back to a kit that was never initialised (tests).
    void reset();

private:
    AntiAddictionConfig config_;
    ResultCallback onResult_;
    ErrorCallback onError_;
    bool initialised_ = false;
    bool inGame_ = false;
    int initCount_ = 0;
    int startupCount_ = 0;
};

}  // namespace platform
