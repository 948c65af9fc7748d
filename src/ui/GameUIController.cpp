/*
 * Switches the parts of the battle HUD as a battle starts, pauses and ends, and hands the details
 * to the panels themselves. changeBattleModel sets the screen up for a battle and showResult
 * clears it again for the result page. The two pause handlers each pair the panel with a call to
 * GamePause, and the boss warning hides itself through a timed routine.
 */
#include "ui/GameUIController.h"

#include "ui/UIBattleTip.h"

#include <string>

#include "core/Consts.h"
#include "core/GamePause.h"
#include "core/SceneController.h"
#include "core/SoundConst.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Graphics.h"
#include "ui/ResultPage.h"

namespace game {

namespace {

// Lets an unset object pass without effect. The counters, the result page and the choice panel are
// used without such a test, so they must be set before the methods that use them are called.
void setActive(platform::SceneObject* obj, bool active) {
    if (obj) obj->setActive(active);
}

}  // namespace

void loadHomeScene() {
    if (SceneController::ins) {
        SceneController::ins->loadScene(StringConst::HomeSceneName);
        // Returning here keeps the direct load below to the case without a switcher, so the scene
        // is not asked for twice.
        return;
    }
    // A battle started straight from the command line has no switcher; load the scene anyway.
    platform::logInfo("no scene switcher is running; loading {} directly", StringConst::HomeSceneName);
    platform::Scenes::load(StringConst::HomeSceneName);
}

void GameUIController::onActivated() {
    setActive(bossTip, false);
}

void GameUIController::onStart() {
    // battleTip and powerUps are not in this list; showBattleTip tests battleTip for itself.
    platform::checkSceneRefs(
        *this, "GameUIController",
        {SCENE_REF(GameUIGroup), SCENE_REF(nowGetExpCountText), SCENE_REF(nowGetCoinCountText),
         SCENE_REF(uiExp), SCENE_REF(uiLv), SCENE_REF(resultPage), SCENE_REF(bossTip),
         SCENE_REF(pauseGamePanel), SCENE_REF(chooseSkillPanel), SCENE_REF(battleStatus)});
}

void GameUIController::onDeactivated() {
    // Hidden by hand because stopAllRoutines ends a waiting hideBossTip, which would otherwise
    // have done it.
    setActive(bossTip, false);
    stopAllRoutines();
}

// The result page is left as it is; hiding it is up to hideResult.
void GameUIController::changeBattleModel() {
    setActive(GameUIGroup, true);
    freshNowGetExpCountText(0);
    freshNowGetCoinCountText(0);
    setActive(pauseGamePanel, false);
    chooseSkillPanel->hide();
}

void GameUIController::freshNowGetExpCountText(int count) {
    nowGetExpCountText->setText(std::to_string(count));
}

void GameUIController::freshNowGetCoinCountText(int count) {
    nowGetCoinCountText->setText(std::to_string(count));
}

void GameUIController::showBattleTip(int textId) {
    if (battleTip) battleTip->show(textId);
}

void GameUIController::showBossTip() {
    setActive(bossTip, true);
    platform::Audio::play(SoundConst::BossWarning);
    // The music is lowered for the same constant that hideBossTip waits, so a change to it moves
    // both.
    platform::Audio::duckMusic(kBossTipSeconds);
    // Each warning runs its own hide, so the first one's hide cuts a second warning short.
    startRoutine("", hideBossTip());
}

platform::Routine GameUIController::hideBossTip() {
    co_await platform::waitSeconds(kBossTipSeconds);
    setActive(bossTip, false);
}

void GameUIController::showResult(ResultType type, float progress) {
    platform::Audio::stopMusic();
    platform::Audio::play(type == ResultType::Success ? SoundConst::Victory : SoundConst::Defeat);
    resultPage->showResult(type, progress);
    setActive(GameUIGroup, false);
    setActive(pauseGamePanel, false);
    // A hideBossTip still waiting does no harm after this: it only switches the warning off once
    // more.
    setActive(bossTip, false);
    chooseSkillPanel->hide();
}

void GameUIController::hideResult() {
    resultPage->hideResult();
}

void GameUIController::showHome() {
    loadHomeScene();
}

void GameUIController::onClickPauseBtn() {
    setActive(pauseGamePanel, true);
    // The panel by itself stops nothing; this hold is what freezes the battle, so the two calls
    // belong together.
    GamePause::hold(PauseReason::PausePanel);
}

void GameUIController::onClickResumeBtn() {
    setActive(pauseGamePanel, false);
    GamePause::closePanel();
}

}  // namespace game
