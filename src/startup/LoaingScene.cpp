#include "startup/LoaingScene.h"

#include <exception>
#include <filesystem>

#include "core/Consts.h"
#include "screen/GlobalController.h"
#include "core/GlobalData.h"
#include "core/PlayerData.h"
#include "core/SceneController.h"
#include "data/ConfigManagers.h"
#include "data/TableCheck.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/services/Account.h"
#include "platform/services/AnalyticsUser.h"
#include "platform/services/AntiAddiction.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/ServiceQueue.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

namespace game {
namespace {

using platform::AccountService;
using platform::AntiAddictionKit;

bool chinese() {
    return GlobalData::Instance().language == LanguageEnum::CN;
}

// What the loading screen says when a start-up step fails. The tables are not loaded yet (or
// failed to load), so these texts cannot come from them.
struct FailureText {
    const char* cn;
    const char* en;
};
constexpr FailureText kCopyFailed{"启动失败：无法复制游戏数据文件 Config.data，请重新安装游戏。",
                                  "Start-up failed: the game data file Config.data could not be copied. "
                                  "Please reinstall the game."};
constexpr FailureText kLoadFailed{"启动失败：游戏数据文件 Config.data 已损坏，请重新安装游戏。",
                                  "Start-up failed: the game data file Config.data is broken. "
                                  "Please reinstall the game."};
constexpr FailureText kSaveFailed{"启动失败：无法读取存档，存档未被改动。",
                                  "Start-up failed: the save could not be read. It was left as it is."};
constexpr FailureText kDataDirFailed{"启动失败：无法写入游戏数据目录，请检查存储空间与权限。",
                                     "Start-up failed: the game's data folder cannot be written. "
                                     "Check the free space and the folder's permissions."};
constexpr FailureText kInUse{"启动失败：另一个游戏窗口正在使用此数据目录。请关闭它后重新启动游戏。",
                             "Start-up failed: another copy of the game is running on this data folder. "
                             "Close it and start the game again."};
constexpr FailureText kSaveBusy{"启动失败：存档正被另一个程序使用，存档未被改动。请关闭该程序后重新启动游戏。",
                                "Start-up failed: the save is in use by another program. It was left as it "
                                "is; close that program and start the game again."};
constexpr FailureText kSaveReadOnly{"启动失败：存档无法写入，存档未被改动。请检查存储空间与权限。",
                                    "Start-up failed: the save cannot be written. It was left as it is; check "
                                    "the free space and the permissions."};
constexpr FailureText kRecovered{"部分存档数据无法读取，已备份并恢复为默认值：",
                                 "Some saved values could not be read; they were backed up and reset:"};

const char* pick(const FailureText& t) {
    return chinese() ? t.cn : t.en;
}

// The line for a save that cannot be used (and was left as it is).
const char* saveProblem(const platform::StoreError& e) {
    switch (e.kind()) {
        case platform::StoreError::Kind::Busy: return pick(kSaveBusy);
        case platform::StoreError::Kind::ReadOnly:
        case platform::StoreError::Kind::CannotOpen: return pick(kSaveReadOnly);
    }
    return pick(kSaveReadOnly);
}

// A platform file that could not be read was moved aside and replaced: a short line for it.
std::string keptAsideLine(const platform::Files::KeptAside& kept) {
    const std::string name = kept.original.filename().string();
    const std::string copy = kept.copy.filename().string();
    const bool cn = chinese();
    if (name == platform::AccountService::kAccountFile)
        return cn ? "TapTap 账号文件已损坏，已另存为 " + copy + "，请重新登录。"
                  : "The TapTap account file was broken; it was kept as " + copy + ". Please log in again.";
    if (name == platform::AccountService::kTokenFile)
        return cn ? "登录记录已损坏，已另存为 " + copy + "，请重新登录。"
                  : "The stored login was broken; it was kept as " + copy + ". Please log in again.";
    if (name == platform::AntiAddictionKit::kSettingsFile)
        return cn ? "防沉迷设置文件已损坏，已另存为 " + copy + " 并恢复默认设置。"
                  : "The anti-addiction settings were broken; they were kept as " + copy +
                        " and the defaults restored.";
    return cn ? "文件 " + name + " 已损坏，已另存为 " + copy + "。"
              : "The file " + name + " was broken; it was kept as " + copy + ".";
}

template <typename T>
platform::Routine waitFor(platform::Pending<T> pending) {
    while (!pending.done()) co_await platform::nextFrame();
}

// Binds the analytics user; outlives the loading scene.
platform::Routine tapDbFlow();

}  // namespace

LoaingScene::CopyFiles::Result LoaingScene::CopyFiles::DownloadFile(
    const std::string& url, const std::string& parentPath, const std::string& downloadFilePathAndName) {
    // The whole read happens before anything on disk is touched.
    const std::string bytes = platform::Files::readPackaged(url);
    Result result;
    result.bytes = bytes.size();
    std::error_code ec;
    if (!std::filesystem::is_directory(parentPath, ec)) {
        platform::Files::makeDirs(parentPath);
        result.createdDirectory = true;
    } else if (std::filesystem::exists(downloadFilePathAndName, ec)) {
        result.replacedOld = platform::Files::deleteFile(downloadFilePathAndName);
    }
    platform::Files::writeFile(downloadFilePathAndName, bytes);
    return result;
}

void LoaingScene::onStart() {
    current = this;
    runStartup();
}

void LoaingScene::onDestroyed() {
    if (current == this) current = nullptr;
}

bool LoaingScene::runStartup() {
    startupOk_ = false;
    failure_.clear();
    // Files moved aside before this scene are the save's, reported below by the store.
    platform::Files::takeKeptAside();
    // Every later step writes into the data location; say so plainly when it cannot, or when
    // another copy of the game holds it.
    if (const auto* claim = platform::Files::dataDirClaim(); claim && !claim->ok) {
        fail(pick(claim->inUse ? kInUse : kDataDirFailed), claim->problem);
        return false;
    }
    try {
        platform::Files::dataDir();
    } catch (const std::exception& e) {
        fail(pick(kDataDirFailed), e.what());
        return false;
    }
    try {
        setLanguange();
    } catch (const platform::StoreError& e) {
        fail(saveProblem(e), e.what());
        return false;
    } catch (const std::exception& e) {
        fail(pick(kSaveFailed), e.what());
        return false;
    }

    std::filesystem::path file;
    try {
        const std::filesystem::path dir = platform::Files::dataDir() / kConfigDirName;
        file = dir / kConfigFileName;
        const auto copied = CopyFiles::DownloadFile(kPackagedConfig, dir.string(), file.string());
        platform::logInfo("staged {} ({} bytes{})", file.string(), copied.bytes,
                          copied.createdDirectory ? ", new folder"
                          : copied.replacedOld    ? ", old copy replaced"
                                                  : "");
    } catch (const std::exception& e) {
        // A packaged file that is there but cannot be copied points at the data folder.
        fail(pick(platform::Files::packagedExists(kPackagedConfig) ? kDataDirFailed : kCopyFailed), e.what());
        return false;
    }
    try {
        data::loadCheckedConfig(file.string());
    } catch (const std::exception& e) {
        fail(pick(kLoadFailed), e.what());
        return false;
    }
    platform::logInfo("config done");
    applyTableCaptions();
    try {
        PlayerData::Instance().InitData();
    } catch (const platform::StoreError& e) {
        fail(saveProblem(e), e.what());
        return false;
    } catch (const std::exception& e) {
        fail(pick(kSaveFailed), e.what());
        return false;
    }
    std::string notice;
    if (const auto& broken = platform::SettingsStore::instance().brokenCopy(); !broken.empty())
        notice = (chinese() ? "存档无法读取，已另存为 " + broken.filename().string() + " 并开始新的存档。"
                            : "The save could not be read; it was kept as " + broken.filename().string() +
                                  " and a new save was started.");
    if (const auto& notes = PlayerData::Instance().recoveryNotes(); !notes.empty()) {
        if (!notice.empty()) notice += "\n";
        notice += pick(kRecovered);
        for (const std::string& note : notes) notice += "\n" + note;
    }
    if (!notice.empty()) showNotice(notice, false);

    if (ysxyToggle) ysxyToggle->setIsOnWithoutNotify(PlayerData::Instance().HasAgreeYSXY());
    if (loginResult) loginResult->setText("");
    initTapTap();
    if (loadingCaption) loadingCaption->object().setActive(false);
    startupOk_ = true;
    return true;
}

void LoaingScene::applyTableCaptions() {
    const auto caption = [](platform::Label* label, int id) {
        if (!label) return;
        if (const auto* row = data::LanguageCommonCfgMgr::Instance().GetDataByID(id))
            label->setText(chinese() ? row->CN : row->EN);
    };
    caption(loginCaption, 33);
    caption(ysxyCaption, 34);
    caption(loadingCaption, 32);
}

void LoaingScene::fail(const std::string& line, const std::string& detail) {
    failure_ = line;
    platform::logError("start-up stopped: {} ({})", line, detail);
    showNotice(line + "\n" + detail, true);
    // Nothing is loading any more, and the button leads nowhere: say so by the look too.
    if (loadingCaption) loadingCaption->object().setActive(false);
    if (tapLoginBtn) tapLoginBtn->interactable = false;
}

void LoaingScene::onFrame() {
    reportKeptAside(false);
}

void LoaingScene::reportKeptAside(bool leaving) {
    // A platform file that a login step had to replace: the player hears of it once, on this
    // screen, or as a toast when the home screen is about to replace it.
    for (const auto& kept : platform::Files::takeKeptAside()) {
        if (kept.original.filename() == platform::SettingsStore::kFileName) continue;
        const std::string line = keptAsideLine(kept);
        const bool first = !startupNotice || !startupNotice->object().activeSelf() || startupNotice->text().empty();
        showNotice(first ? line : startupNotice->text() + "\n" + line, false);
        if (leaving) toast(line);
    }
}

void LoaingScene::showNotice(const std::string& text, bool error) {
    if (!error) platform::logWarn("on screen: {}", text);
    if (!startupNotice) return;
    startupNotice->setText(text);
    startupNotice->color =
        error ? platform::Vec4{1.f, 0.36f, 0.32f, 1.f} : platform::Vec4{1.f, 0.82f, 0.35f, 1.f};
    startupNotice->object().setActive(true);
}

void LoaingScene::setLanguange() {
    if (GlobalData::Instance().language == LanguageEnum::EN) {
        if (loginBtnImg) loginBtnImg->setPicture(loginBtnTextures[0]);
        if (CNGroup) CNGroup->setActive(false);
        FangChenMiSucc = true;
        PlayerData::Instance().setHasAgreeYSXY(true);
    } else {
        if (loginBtnImg) loginBtnImg->setPicture(loginBtnTextures[1]);
        if (CNGroup) CNGroup->setActive(true);
    }
}

void LoaingScene::onClickShowYSXYBtn() {
    if (ysxyPanel) ysxyPanel->setActive(true);
}

void LoaingScene::onClickCloseYSXYBtn() {
    if (ysxyPanel) ysxyPanel->setActive(false);
}

void LoaingScene::enterGameScene() {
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

void LoaingScene::LoadHome() {
    if (SceneController::ins)
        SceneController::ins->loadScene(StringConst::HomeSceneName);
    else
        platform::Scenes::load(StringConst::HomeSceneName);
}

void LoaingScene::guestLogin() {
    LoadHome();
}

void LoaingScene::initTapTap() {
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
    if (tapLoginBtn) tapLoginBtn->onClick = [this] { OnLoginClicked(); };
}

void LoaingScene::OnLoginClicked() {
    // Every press starts a flow of its own; nothing holds the button back.
    startRoutine("", loginFlow());
}

platform::Routine LoaingScene::loginFlow() {
    if (hasLogin) {
        platform::logInfo("直接进游戏");
        enterGameScene();
        co_return;
    }
    auto& account = AccountService::instance();
    const auto stored = account.currentToken();
    co_await waitFor(stored);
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
        if (err->code == AccountService::kLoginCancelled) platform::logInfo("登录取消");
        appendLoginResult("login Err1: " + err->message);
        toast(err->message);
    } else {
        platform::logWarn("TapTap login failed: {}", login.errorText());
        appendLoginResult("login Err2: " + login.errorText());
        toast(chinese() ? "网络异常" : "Login Fail");
    }
}

void LoaingScene::initFangChenMi() {
    if (!chinese()) FangChenMiSucc = true;
    if (FangChenMiSucc) {
        enterGameScene();
        return;
    }
    startRoutine("", fangChenMiFlow());
}

platform::Routine LoaingScene::fangChenMiFlow() {
    auto& account = AccountService::instance();
    const auto first = account.getProfile();
    co_await waitFor(first);
    const auto profile = account.fetchProfile();
    co_await waitFor(profile);
    if (!profile.ok()) {
        platform::logError("TapTap profile request failed: {}", profile.errorText());
        // The login no longer holds (its account was replaced): the next press logs in again.
        if (const platform::PlatformError* err = profile.platformError();
            err && err->code == AccountService::kNotLoggedIn) {
            hasLogin = false;
            if (loginResult) loginResult->setText(chinese() ? "登录已失效，请重新登录" : "Please log in again");
        }
        co_return;
    }
    platform::logInfo("TapTap 登录成功 profile: {}", profile.value().toJson());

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
            reportKeptAside(true);
            if (code == AntiAddictionKit::kCanPlay) {
                AntiAddictionKit::instance().enterGame();
                platform::logInfo("玩家登录后判断当前玩家可以进行游戏");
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

void LoaingScene::initTapTapDB() {
    // The home scene replaces this one at the end of the frame, so the binding rides on a
    // service-owned routine rather than on this scene's object.
    platform::Routines::start(platform::ServiceQueue::kOwner, "", tapDbFlow());
}

namespace {

platform::Routine tapDbFlow() {
    auto& account = AccountService::instance();
    const auto first = account.getProfile();
    co_await waitFor(first);
    const auto profile = account.fetchProfile();
    co_await waitFor(profile);
    if (!profile.ok()) {
        platform::logError("TapTap profile request failed: {}", profile.errorText());
        co_return;
    }
    platform::logInfo("TapTap 登录成功 profile: {}", profile.value().toJson());
    platform::AnalyticsUser::set(profile.value().openid);
}

}  // namespace

void LoaingScene::appendLoginResult(const std::string& text) {
    if (loginResult) loginResult->setText(loginResult->text() + text);
}

void LoaingScene::toast(const std::string& text) {
    if (GlobalController::ins)
        GlobalController::ins->showToast(text);
    else
        platform::logWarn("toast \"{}\" not shown: no toast service", text);
}

}  // namespace game
