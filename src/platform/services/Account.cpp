#include "platform/services/Account.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/log/Singletons.h"
#include "platform/services/ServiceQueue.h"
#include "platform/services/TapLoginPanel.h"

namespace platform {
namespace {

using nlohmann::json;

// Random hex from the system's source: login secrets must not come from the game's seeded
// generator (and drawing them must not change a seeded run).
std::string randomHex(std::size_t length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device device;
    // Both bounds are included, so each character carries four random bits: a length of 32 gives
    // 128 bits.
    std::uniform_int_distribution<int> digit(0, 15);
    std::string out(length, '0');
    for (char& c : out) c = kDigits[digit(device)];
    return out;
}

// Writes a file only its owner may read or write, through a temporary file and a rename.
void writeOwnerOnly(const std::filesystem::path& path, const std::string& bytes) {
    Files::makeDirs(path.parent_path());
    // The temporary file lies in the same directory as the target, so the rename stays within one
    // file system and readers see either the old content or the new.
    const std::filesystem::path tmp = path.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) throw FileError("cannot write " + tmp.string() + ": " + std::strerror(errno));
    // An older temporary file may have been made with wider rights.
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    // write may take only part of the data: if 60 of 100 bytes go out, the next call starts at
    // byte 60 with 40 left. An interrupted call is simply repeated.
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Copied before close, which may change errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            throw FileError("cannot write " + tmp.string() + ": " + why);
        }
        written += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    // The rename comes after fsync, so the final name is not given to data that is still waiting
    // to be written. The error_code form lets this failure leave as a FileError like the others.
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) throw FileError("cannot replace " + path.string() + ": " + ec.message());
}

PlatformError notLoggedIn(bool english) {
    return {AccountService::kNotLoggedIn, english ? "Not logged in" : "未登录"};
}

}  // namespace

std::string TapProfile::toJson() const {
    return json{{"openid", openid}, {"name", name}}.dump();
}

AccountService& AccountService::instance() {
    static AccountService service;
    return service;
}

namespace {
const Singletons::Registration kAccountReset{Singletons::Stage::Game, "AccountService",
                                             [] { AccountService::instance().reset(); }};
}  // namespace

void AccountService::initPlatform(const TapConfig& config) {
    config_ = config;
    platformReady_ = true;
    // An empty text means the form is right. A wrong form is only logged, and the platform counts
    // as ready either way.
    if (const std::string wrong = PlatformSettings::checkForm(config.settings); !wrong.empty())
        logWarn("TapTap platform settings of this build look wrong: {}", wrong);
    logInfo("TapTap platform ready: region {}, analytics {}, channel {}",
            config.region == TapRegion::China ? "China" : "international",
            config.analyticsEnabled ? "on" : "off", config.analyticsChannel);
}

void AccountService::initLogin(const std::string& clientId, bool notChina, bool roundCorner) {
    loginReady_ = !clientId.empty();
    notChina_ = notChina;
    roundCorner_ = roundCorner;
    if (!loginReady_) logWarn("TapTap login service started without a client id");
}

std::filesystem::path AccountService::accountFile() const {
    return Files::dataDir() / kAccountFile;
}
std::filesystem::path AccountService::tokenFile() const {
    return Files::dataDir() / kTokenFile;
}

std::optional<std::pair<AccessToken, std::string>> AccountService::readToken() const {
    const auto path = tokenFile();
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    json stored;
    try {
        stored = json::parse(Files::readFile(path), nullptr, false);
    } catch (const FileError&) {
        stored = json::value_t::discarded;
    }
    if (!stored.is_object() || !stored.contains("access_token") || !stored["access_token"].is_string() ||
        !stored.contains("openid") || !stored["openid"].is_string() ||
        stored["access_token"].get<std::string>().empty()) {
        // Keep what was there for a look; the player logs in again and a new login is stored.
        const auto copy = Files::keepAside(path);
        logWarn("the stored TapTap login in {} was not readable; it was kept as {}", path.string(),
                copy.string());
        return std::nullopt;
    }
    return std::make_pair(AccessToken{stored["access_token"].get<std::string>()},
                          stored["openid"].get<std::string>());
}

void AccountService::writeToken(const AccessToken& token, const std::string& openid) const {
    writeOwnerOnly(tokenFile(), json{{"access_token", token.token}, {"openid", openid}}.dump());
}

Pending<AccessToken> AccountService::currentToken() {
    Pending<AccessToken> pending;
    ServiceQueue::post([this, pending]() mutable {
        try {
            // Loading the account can itself replace an unreadable one. The new random open id
            // then differs from the stored one, and the request ends as not logged in.
            if (auto stored = readToken()) {
                // A login stored for another account than the local one (the account file was
                // replaced) is stale: forget it, so the player logs in again.
                if (loadOrCreateAccount().openid == stored->second) {
                    pending.complete(stored->first);
                    return;
                }
                logWarn("the stored TapTap login belongs to another account; logging in again");
                logout();
            }
            // Reached both without a stored login and after a stale one was forgotten.
            pending.failWith(notLoggedIn(notChina_));
        } catch (const std::exception& e) {
            // File errors are turned into a failed answer here, so the caller is not left waiting.
            logWarn("{}", e.what());
            pending.fail(e.what());
        }
    });
    return pending;
}

TapProfile AccountService::loadOrCreateAccount() {
    const auto path = accountFile();
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        json stored;
        try {
            stored = json::parse(Files::readFile(path), nullptr, false);
        } catch (const FileError&) {
            stored = json::value_t::discarded;
        }
        // Only the open id is required. A missing or non-string name leaves the name empty and
        // keeps the account.
        if (stored.is_object() && stored.contains("openid") && stored["openid"].is_string() &&
            !stored["openid"].get<std::string>().empty()) {
            TapProfile p;
            p.openid = stored["openid"].get<std::string>();
            if (stored.contains("name") && stored["name"].is_string())
                p.name = stored["name"].get<std::string>();
            return p;
        }
        // Keep what was there for a look, and start a new local account; a login stored for
        // the old one no longer holds.
        const auto copy = Files::keepAside(path);
        logout();
        logWarn("the local TapTap account in {} was not readable; it was kept as {} and a new one made",
                path.string(), copy.string());
    }
    // Reached when there was no file or the old one has been moved aside. The name takes the first
    // four digits of the id, so an id starting with 3fa9 gives "TapPlayer-3fa9".
    TapProfile p;
    p.openid = randomHex(32);
    p.name = "TapPlayer-" + p.openid.substr(0, 4);
    writeOwnerOnly(path, json{{"openid", p.openid}, {"name", p.name}}.dump(2));
    return p;
}

Pending<AccessToken> AccountService::login() {
    Pending<AccessToken> pending;
    if (TapLoginPanel* open = TapLoginPanel::current()) {
        // One panel at a time: a second request gets the answer the player gives to it.
        open->join(pending);
        return pending;
    }
    // The name is only for display in the panel, so a failure here is logged and the panel opens
    // with an empty name. finishLogin loads the account again and reports an error if it still
    // fails.
    std::string name;
    try {
        name = loadOrCreateAccount().name;
    } catch (const std::exception& e) {
        logWarn("TapTap login: {}", e.what());
    }
    TapLoginPanel::open(pending, name, notChina_);
    return pending;
}

void AccountService::finishLogin(std::vector<Pending<AccessToken>> waiting, bool confirmed) {
    ServiceQueue::post([this, waiting, confirmed]() mutable {
        // Cancelling touches neither file, so a login stored earlier stays valid.
        if (!confirmed) {
            for (auto& p : waiting)
                p.failWith({kLoginCancelled, notChina_ ? "Login cancelled" : "登录已取消"});
            return;
        }
        try {
            // The token is written before any request completes, so a caller told of success can
            // find the login on its next request. If loading or writing throws, all the waiting
            // requests fail with the same text.
            const TapProfile account = loadOrCreateAccount();
            // Each confirmed login draws a new token of 40 hex digits, which overwrites the stored
            // one. Requests that shared the panel all receive this same token.
            const AccessToken token{randomHex(40)};
            writeToken(token, account.openid);
            for (auto& p : waiting) p.complete(token);
        } catch (const std::exception& e) {
            for (auto& p : waiting) p.fail(e.what());
        }
    });
}

Pending<TapProfile> AccountService::getProfile() {
    Pending<TapProfile> pending;
    ServiceQueue::post([this, pending]() mutable {
        try {
            const auto stored = readToken();
            if (!stored) {
                pending.failWith(notLoggedIn(notChina_));
                return;
            }
            // The token is read before the account: without a login the request ends above, and no
            // account file is created just for asking.
            TapProfile p = loadOrCreateAccount();
            if (p.openid != stored->second) {
                // Stale (the account was replaced): the player must log in again.
                logout();
                pending.failWith(notLoggedIn(notChina_));
                return;
            }
            pending.complete(std::move(p));
        } catch (const std::exception& e) {
            pending.fail(e.what());
        }
    });
    return pending;
}

Pending<TapProfile> AccountService::fetchProfile() {
    // The profile exists only locally, so fetching it is the same file read.
    return getProfile();
}

void AccountService::logout() {
    // With the error_code form a missing file is no error, so this can be called when nobody is
    // logged in.
    std::error_code ec;
    std::filesystem::remove(tokenFile(), ec);
}

bool AccountService::panelOpen() const {
    return TapLoginPanel::current() != nullptr;
}

void AccountService::confirmPanel() {
    // Without an open panel this does nothing.
    if (TapLoginPanel* p = TapLoginPanel::current()) p->confirm();
}

void AccountService::cancelPanel() {
    if (TapLoginPanel* p = TapLoginPanel::current()) p->cancel();
}

void AccountService::reset() {
    // Clears only the settings in memory; the account and token files stay, and so does an open
    // panel.
    config_ = {};
    platformReady_ = loginReady_ = notChina_ = roundCorner_ = false;
}

}  // namespace platform
