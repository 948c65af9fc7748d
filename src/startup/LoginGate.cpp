/*
 * Takes a press of the login button through account login, the anti-addiction check and the
 * consent toggle to the home scene. initTapTap() sets up the account service for the language and
 * connects the button; loginFlow() then gets a login, and initFangChenMi() and enterGameScene()
 * pass control between them until the conditions hold. hasLogin and FangChenMiSucc remember the
 * steps already passed, so a later press resumes at the first one still open. Requests are awaited
 * in routines that look once a frame, while the kit answers through callbacks.
 */
#include "startup/LoginGate.h"

#include "core/Consts.h"
#include "core/GlobalData.h"
#include "core/PlayerData.h"
#include "core/SceneController.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/services/Account.h"
#include "platform/services/AnalyticsUser.h"
#include "platform/services/AntiAddiction.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/ServiceQueue.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "screen/GlobalController.h"
#include "startup/StartupTexts.h"

namespace game {
namespace {

using platform::AccountService;
using platform::AntiAddictionKit;

bool chinese() {
    return GlobalData::Instance().language == LanguageEnum::CN;
}

// Only waits; whether the request worked is for the caller to ask with ok(). Taking the handle by
// value gives the suspended coroutine its own copy.
template <typename T>
platform::Routine waitFor(platform::Pending<T> pending) {
    while (!pending.done()) co_await platform::nextFrame();
}

// Gets the profile, then fetches it (the first answer is not used), and logs what came back.
platform::Routine fetchProfile(platform::Pending<platform::TapProfile>& profile) {
    auto& account = AccountService::instance();
    const auto first = account.getProfile();
    co_await waitFor(first);
    // Written through the caller's reference, which stays valid because both callers hold profile
    // in their own coroutine frame and await this routine.
    profile = account.fetchProfile();
    co_await waitFor(profile);
    if (profile.ok())
        platform::logInfo("TapTap 登录成功 profile: {}", profile.value().toJson());
    else
        platform::logError("TapTap profile request failed: {}", profile.errorText());
}

// Touches no LoginGate member, because it may still be waiting when the scene that started it is
// gone. Without a profile there is no openid, and the analytics user is left as it was.
platform::Routine tapDbFlow() {
    platform::Pending<platform::TapProfile> profile;
    co_await fetchProfile(profile);
    if (profile.ok()) platform::AnalyticsUser::set(profile.value().openid);
}

}  // namespace

// The last gate before the home scene. In Chinese mode the check comes before consent: without it
// control goes to initFangChenMi(), and the kit's callback comes back here once FangChenMiSucc is
// set. If the toggle is then off, both flags stay set, so the next press goes straight to the
// toggle.
void LoginGate::enterGameScene() {
    if (chinese()) {
        if (!FangChenMiSucc) {
            initFangChenMi();
            return;
        }
        if (!ysxyToggle || !ysxyToggle->isOn()) {
            toast("请先同意隐私协议");
            return;
        }
        PlayerData::Instance().setHasAgreeYSXY(true);
    }
    initTapTapDB();
    const bool atHome = SceneController::ins
                            ? SceneController::ins->judgeIsNowScene(StringConst::HomeSceneName)
                            : platform::Scenes::current() == StringConst::HomeSceneName;
    if (!atHome) LoadHome();
}

void LoginGate::LoadHome() {
    if (SceneController::ins)
        SceneController::ins->loadScene(StringConst::HomeSceneName);
    else
        platform::Scenes::load(StringConst::HomeSceneName);
}

void LoginGate::guestLogin() {
    LoadHome();
}

void LoginGate::initTapTap() {
    const LanguageEnum language = GlobalData::Instance().language;
    auto& account = AccountService::instance();
    if (language == LanguageEnum::CN) {
        platform::TapConfig config;
        config.settings = platform::PlatformSettings::china();
        config.region = platform::TapRegion::China;
        config.analyticsChannel = "taptapCN";
        account.initPlatform(config);
        account.initLogin(config.settings.clientId);
    } else if (language == LanguageEnum::EN) {
        platform::TapConfig config;
        config.settings = platform::PlatformSettings::international();
        config.region = platform::TapRegion::International;
        config.analyticsChannel = "taptapIO";
        account.initPlatform(config);
        account.initLogin(config.settings.clientId, true, true);
    }
    // Connected last, so that no press can ask for a login before the account service is set up.
    if (tapLoginBtn) tapLoginBtn->onClick = [this] { OnLoginClicked(); };
}

void LoginGate::OnLoginClicked() {
    startRoutine("", loginFlow());
}

platform::Routine LoginGate::loginFlow() {
    if (hasLogin) {
        platform::logInfo("直接进游戏");
        enterGameScene();
        co_return;
    }
    auto& account = AccountService::instance();
    const auto stored = account.currentToken();
    co_await waitFor(stored);
    // A stored token replaces the login request, but not the check that follows.
    if (stored.ok()) {
        platform::logInfo("已登录");
        hasLogin = true;
        initFangChenMi();
        co_return;
    }
    const auto login = account.login();
    co_await waitFor(login);
    if (login.ok()) {
        platform::logInfo("TapTap 登录成功");
        hasLogin = true;
        initFangChenMi();
    } else if (const platform::PlatformError* err = login.platformError()) {
        platform::logWarn("encounter exception:{} message:{}", err->code, err->message);
        const bool cancelled = err->code == AccountService::kLoginCancelled;
        if (cancelled) platform::logInfo("登录取消");
        platform::logInfo("login Err1: {}", err->message);
        // A cancellation gets the game's own text on screen and other errors the platform's; the
        // toast shows the platform's message in both cases.
        showLoginResult(cancelled ? startupText(StartupText::LoginCancelled) : err->message);
        toast(err->message);
    } else {
        platform::logWarn("TapTap login failed: {}", login.errorText());
        platform::logInfo("login Err2: {}", login.errorText());
        showLoginResult(startupText(StartupText::LoginFailed));
        toast(chinese() ? "网络异常" : "Login Fail");
    }
}

void LoginGate::initFangChenMi() {
    // Other languages have no such check, so the call goes straight through to enterGameScene().
    if (!chinese()) FangChenMiSucc = true;
    if (FangChenMiSucc) {
        enterGameScene();
        return;
    }
    startRoutine("", fangChenMiFlow());
}

platform::Routine LoginGate::fangChenMiFlow() {
    platform::Pending<platform::TapProfile> profile;
    co_await fetchProfile(profile);
    // Only kNotLoggedIn clears hasLogin. After another failure the next press skips the login and
    // returns here through enterGameScene() and initFangChenMi().
    if (!profile.ok()) {
        // The login no longer holds (its account was replaced): the next press logs in again.
        if (const platform::PlatformError* err = profile.platformError();
            err && err->code == AccountService::kNotLoggedIn) {
            hasLogin = false;
            if (loginResult) loginResult->setText(startupText(StartupText::LoginExpired));
        }
        co_return;
    }

    auto& kit = AntiAddictionKit::instance();
    platform::AntiAddictionConfig config;
    config.gameIdentifier = platform::PlatformSettings::china().clientId;
    config.useTimeLimit = true;
    config.usePaymentLimit = true;
    config.showSwitchAccount = false;
    // The kit answers on a later frame; the scene may be gone by then.
    const platform::ObjectRef self = object().ref();
    kit.init(
        config,
        [this, self](int code) {
            if (!self.alive()) return;
            // Runs before the code is looked at, so the notes on replaced files appear after a
            // refusal too, and on success before the home scene is asked for.
            kitAnswered();
            if (code == AntiAddictionKit::kCanPlay) {
                AntiAddictionKit::instance().enterGame();
                platform::logInfo("玩家登录后判断当前玩家可以进行游戏");
                // Must be set before the call below; otherwise enterGameScene() would find it
                // false and start the check again.
                FangChenMiSucc = true;
                enterGameScene();
            } else if (loginResult) {
                loginResult->setText("需要通过实名制");
            }
        },
        [this, self](const std::string& error) {
            if (!self.alive()) return;
            // A second press with the same error says nothing new: the line does not grow.
            const std::string line = "  AntiAddictionUIKit.InitErr: " + error;
            if (!loginResult || loginResult->text().find(line) == std::string::npos) appendLoginResult(line);
        });
    kit.startup(true, profile.value().openid);
}

void LoginGate::initTapTapDB() {
    // The home scene replaces this one at the end of the frame, so the binding rides on a
    // service-owned routine rather than on this scene's object.
    platform::Routines::start(platform::ServiceQueue::kOwner, "", tapDbFlow());
}

void LoginGate::appendLoginResult(const std::string& text) {
    if (loginResult) loginResult->setText(loginResult->text() + text);
}

// Drops a line the text already contains and puts others on a new line: A on an empty label gives
// A, then B gives A, line break, B, and a second A changes nothing.
void LoginGate::showLoginResult(const std::string& line) {
    if (!loginResult || loginResult->text().find(line) != std::string::npos) return;
    appendLoginResult(loginResult->text().empty() ? line : "\n" + line);
}

void LoginGate::toast(const std::string& text) {
    if (GlobalController::ins)
        GlobalController::ins->showToast(text);
    else
        platform::logWarn("toast \"{}\" not shown: no toast service", text);
}

}  // namespace game
