#include "platform/services/AntiAddiction.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/log/Singletons.h"
#include "platform/services/ServiceQueue.h"

namespace platform {
namespace {

using nlohmann::json;

}  // namespace

AntiAddictionKit& AntiAddictionKit::instance() {
    static AntiAddictionKit kit;
    return kit;
}

namespace {
const Singletons::Registration kAntiAddictionReset{Singletons::Stage::Game, "AntiAddictionKit",
                                                   [] { AntiAddictionKit::instance().reset(); }};
}  // namespace

void AntiAddictionKit::init(const AntiAddictionConfig& config, ResultCallback onResult,
                            ErrorCallback onError) {
    config_ = config;
    onResult_ = std::move(onResult);
    onError_ = std::move(onError);
    initialised_ = true;
    ++initCount_;
}

std::filesystem::path AntiAddictionKit::settingsFile() const {
    return Files::dataDir() / kSettingsFile;
}

AntiAddictionRules AntiAddictionKit::loadRules() const {
    const auto path = settingsFile();
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        const AntiAddictionRules defaults;
        saveRules(defaults);
        return defaults;
    }
    json j;
    try {
        j = json::parse(Files::readFile(path), nullptr, false);
    } catch (const FileError&) {
        j = json::value_t::discarded;
    }
    const auto flag = [&](const char* key, bool& out) {
        if (!j.contains(key)) return true;
        if (!j[key].is_boolean()) return false;
        out = j[key].get<bool>();
        return true;
    };
    AntiAddictionRules rules;
    if (j.is_object() && flag("realNameVerified", rules.realNameVerified) && flag("adult", rules.adult))
        return rules;
    // Keep the broken file for a look and check the player by the defaults, written afresh.
    const auto copy = Files::keepAside(path);
    logWarn(
        "{} was not readable (expected {{\"realNameVerified\": true|false, \"adult\": true|false}}); it was "
        "kept as {} and the defaults written",
        path.string(), copy.string());
    const AntiAddictionRules defaults;
    saveRules(defaults);
    return defaults;
}

void AntiAddictionKit::saveRules(const AntiAddictionRules& rules) const {
    Files::writeFile(
        settingsFile(),
        json{{"realNameVerified", rules.realNameVerified}, {"adult", rules.adult}}.dump(2) + "\n");
}

int AntiAddictionKit::evaluate(const AntiAddictionRules& rules,
                               std::chrono::system_clock::time_point localNow) {
    if (!rules.realNameVerified) return kNeedRealName;
    if (rules.adult) return kCanPlay;
    const std::time_t t = std::chrono::system_clock::to_time_t(localNow);
    std::tm local{};
    ::localtime_r(&t, &local);
    // tm_wday counts from Sunday as 0, so these are Friday, Saturday and Sunday. For a verified
    // minor, Saturday 20:59 gives 500 and Saturday 21:00 gives 1050.
    const bool weekendDay = local.tm_wday == 5 || local.tm_wday == 6 || local.tm_wday == 0;
    return weekendDay && local.tm_hour == 20 ? kCanPlay : kTimeLimited;
}

void AntiAddictionKit::startup(bool useTapLogin, const std::string& openid) {
    ++startupCount_;
    if (!initialised_) {
        logError("anti-addiction kit started before it was initialised");
        return;
    }
    // The callbacks are copied into the task, so a reset or another init before it runs does not
    // change whom it answers.
    ServiceQueue::post([this, useTapLogin, openid, onResult = onResult_, onError = onError_] {
        if (!useTapLogin || openid.empty()) {
            if (onError) onError("no platform player to check");
            return;
        }
        try {
            const int code = evaluate(loadRules(), std::chrono::system_clock::now());
            // Inside the try, so an exception thrown by the result callback is also passed to
            // onError.
            if (onResult) onResult(code);
        } catch (const std::exception& e) {
            logWarn("anti-addiction: {}", e.what());
            if (onError) onError(e.what());
        }
    });
}

void AntiAddictionKit::enterGame() {
    inGame_ = true;
}

void AntiAddictionKit::reset() {
    config_ = {};
    onResult_ = {};
    onError_ = {};
    initialised_ = inGame_ = false;
    initCount_ = startupCount_ = 0;
}

}  // namespace platform
