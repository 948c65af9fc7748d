/*
 * Drives the loading screen from the start of the scene to the point where the login button works.
 * onStart() runs the start-up pipeline, with hooks back into this class for the language and the
 * captions, and only a full success goes on to initTapTap(), which connects the button. A failure
 * is kept in failedStep_ and failure_, logged and shown. Each frame also collects platform files
 * that were moved aside and adds lines about them to the same notice label.
 */
#include "startup/LoaingScene.h"

#include "core/GlobalData.h"
#include "core/PlayerData.h"
#include "data/ConfigManagers.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Account.h"
#include "platform/services/AntiAddiction.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

namespace game {
namespace {

bool chinese() {
    return GlobalData::Instance().language == LanguageEnum::CN;
}

// A platform file that could not be read was moved aside and replaced: a short line for it.
std::string keptAsideLine(const platform::Files::KeptAside& kept) {
    const std::string name = kept.original.filename().string();
    const std::string copy = kept.copy.filename().string();
    if (name == platform::AccountService::kAccountFile)
        return startupText(StartupText::AccountKeptAside, copy);
    if (name == platform::AccountService::kTokenFile) return startupText(StartupText::TokenKeptAside, copy);
    if (name == platform::AntiAddictionKit::kSettingsFile)
        return startupText(StartupText::KitKeptAside, copy);
    return startupText(StartupText::FileKeptAside, name, copy);
}

}  // namespace

void LoaingScene::onStart() {
    current = this;
    runStartup();
}

void LoaingScene::onDestroyed() {
    // Another instance may have taken over current by now; its pointer must stay.
    if (current == this) current = nullptr;
}

bool LoaingScene::runStartup() {
    // Cleared first so that a repeated run cannot report the outcome of the one before.
    startupOk_ = false;
    failure_.clear();
    failedStep_.reset();
    StartupPipeline pipeline;
    pipeline.setLanguage = [this] { setLanguange(); };
    pipeline.tablesLoaded = [this] { applyTableCaptions(); };
    const StartupResult result = pipeline.run();
    if (result.failure) {
        // Returning after this skips initTapTap(), so the button gets no click handler from this
        // run.
        fail(*result.failure);
        return false;
    }
    if (!result.notice.empty()) showNotice(result.notice, false);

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
        // An id without a row leaves the caption the scene came with.
        if (const auto* row = data::LanguageCommonCfgMgr::Instance().GetDataByID(id))
            label->setText(chinese() ? row->CN : row->EN);
    };
    caption(loginCaption, 33);
    caption(ysxyCaption, 34);
    caption(loadingCaption, 32);
}

void LoaingScene::fail(const StartupFailure& failure) {
    failedStep_ = failure;
    failure_ = failure.line();
    platform::logError("start-up stopped: {} ({})", failure_, failure.detail);
    showNotice(failure_ + "\n" + failure.detail, true);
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
        // A missing, hidden or empty label counts as first, which also keeps the next line from
        // reading a null startupNotice. Otherwise the text grows: A on screen and a new B become
        // A, line break, B.
        const bool first =
            !startupNotice || !startupNotice->object().activeSelf() || startupNotice->text().empty();
        showNotice(first ? line : startupNotice->text() + "\n" + line, false);
        if (leaving) toast(line);
    }
}

void LoaingScene::showNotice(const std::string& text, bool error) {
    // Errors are left out because fail() has already logged them with their detail. Logging comes
    // before the label check, so a scene without the label still leaves a trace.
    if (!error) platform::logWarn("on screen: {}", text);
    if (!startupNotice) return;
    startupNotice->setText(text);
    startupNotice->color =
        error ? platform::Vec4{1.f, 0.36f, 0.32f, 1.f} : platform::Vec4{1.f, 0.82f, 0.35f, 1.f};
    startupNotice->object().setActive(true);
}

// English play has neither the anti-addiction check nor the consent line, so both conditions are
// marked as met here. Any other language gets the second picture and the consent group, and its
// conditions are left to enterGameScene().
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

}  // namespace game
