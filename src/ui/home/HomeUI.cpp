#include "ui/home/HomeUI.h"

#include <optional>
#include <string>
#include <utility>

#include "core/BattleCheckpoint.h"
#include "core/Consts.h"
#include "core/EndlessRecord.h"
#include "core/EventManager.h"
#include "core/GameUtils.h"
#include "core/PlayerData.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/ui/Graphics.h"
#include "ui/home/HomeActions.h"

namespace game {

namespace {
// The common texts of the endless button (the battle's screens share them).
constexpr int kTextEndless = 463;
constexpr int kTextBest = 465;
}  // namespace

void HomeUI::onStart() {
    // Checked, not relied on: activation runs while the scene is still setting them.
    platform::checkSceneRefs(*this, "HomeUI",
                             {SCENE_REF(settingPanel), SCENE_REF(chapterName), SCENE_REF(chapterProcess),
                              SCENE_REF(nowCoinText)});
    EventManager::Instance().AddEvent(EventConst::OnCoinCountChange, {this, &HomeUI::freshCoinCountEvent});
    registered_ = true;
}

void HomeUI::onDestroyed() {
    // The bus outlives the scene: take back exactly what was registered.
    if (registered_)
        EventManager::Instance().RemoveEvent(EventConst::OnCoinCountChange,
                                             {this, &HomeUI::freshCoinCountEvent});
    registered_ = false;
}

void HomeUI::onActivated() {
    initHome();
}

void HomeUI::initHome() {
    if (chapterName)
        chapterName->setText(GameUtils::getLanguageString(kChapterNameTextBase + PlayerData::Instance().GameLv()));
    if (chapterProcess) chapterProcess->setText("1-" + std::to_string(PlayerData::Instance().GameLv()));
    freshCoinCount();
    freshResume();
    const bool endless = EndlessRecord::isOpen();
    if (endlessBtn && endlessBtn->activeSelf() != endless) endlessBtn->setActive(endless);
    if (endless && endlessText) {
        std::string caption = GameUtils::getLanguageCommonString(kTextEndless);
        if (const int32_t best = EndlessRecord::bestSeconds(); best > 0) {
            const std::string ss = std::to_string(best % 60);
            caption += "  " + GameUtils::getLanguageCommonString(kTextBest) + " " + std::to_string(best / 60) + ":" +
                       (ss.size() < 2 ? "0" : "") + ss;
        }
        endlessText->setText(caption);
    }
}

void HomeUI::freshResume() {
    const std::optional<BattleCheckpoint> checkpoint = BattleCheckpoint::load();
    const bool show = checkpoint && checkpoint->chapter <= PlayerData::Instance().GameLv();
    if (resumeBtn && resumeBtn->activeSelf() != show) resumeBtn->setActive(show);
    if (show && resumeText)
        resumeText->setText(GameUtils::getLanguageCommonString(kTextResumeBattle) + "\n" +
                            GameUtils::getFormatString(GameUtils::getLanguageCommonString(kTextResumeWhere),
                                                      checkpoint->chapter, checkpoint->wave));
}

void HomeUI::onClickResumeBtn() {
    if (!BattleCheckpoint::load()) {
        freshResume();
        return;
    }
    platform::Scenes::SceneArgs args;
    args.values.emplace(StringConst::ResumeBattleArg, 1);
    HomeActions::loadScene(StringConst::BattleSceneName, std::move(args));
}

void HomeUI::freshCoinCount() {
    if (nowCoinText) nowCoinText->setText(std::to_string(PlayerData::Instance().CoinCount()));
}

void HomeUI::freshCoinCountEvent(void*, GameEventArgs&) {
    freshCoinCount();
}

void HomeUI::onClickEndlessBtn() {
    if (EndlessRecord::isOpen()) HomeActions::loadScene(StringConst::EndlessSceneName);
}

void HomeUI::onClickStartBtn() {
    HomeActions::loadScene(StringConst::BattleSceneName);
}

void HomeUI::onClickSettingPanel() {
    if (settingPanel) settingPanel->setActive(true);
}

}  // namespace game
