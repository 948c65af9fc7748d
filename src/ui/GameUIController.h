#pragma once
// The battle HUD: the group shown during a battle (bars, counters, pause button), the boss
// warning, the pause panel and the result page. The battle controller reaches it through its
// uiController field.
#include <cstdint>
#include <vector>

#include "core/SkillTypes.h"
#include "platform/scene/Component.h"
#include "ui/UIChooseSkillPanel.h"

namespace platform {
class Label;
class SceneObject;
}  // namespace platform

namespace game {

class UIExp;
class UILv;
class ResultPage;
class UIBattleStatus;
class UIBattleTip;
class UIPowerUps;

enum class ResultType : int32_t { Success = 0, Fail = 1 };

class GameUIController : public platform::Component {
public:
    // Set by the scene.
    platform::SceneObject* GameUIGroup = nullptr;
    platform::Label* nowGetExpCountText = nullptr;
    platform::Label* nowGetCoinCountText = nullptr;
    UIExp* uiExp = nullptr;
    UILv* uiLv = nullptr;
    ResultPage* resultPage = nullptr;
    platform::SceneObject* bossTip = nullptr;
    platform::SceneObject* pauseGamePanel = nullptr;
    // Kept for the upgrade choices; nothing reads it.
    std::vector<SkillLvUpInfo> lvUpSkillInfos;
    // The level-up choice panel and the live parts (timer, kills, boss bar, warnings).
    UIChooseSkillPanel* chooseSkillPanel = nullptr;
    UIBattleStatus* battleStatus = nullptr;
    // A short line across the screen (an elite coming, a boss's rage), and the power-ups' timers.
    UIBattleTip* battleTip = nullptr;
    UIPowerUps* powerUps = nullptr;

    // Battle start: the HUD group shows, both counters read 0, the pause panel hides.
    void changeBattleModel();
    void freshNowGetExpCountText(int count);
    void freshNowGetCoinCountText(int count);
    // Shows the boss warning for 2 s.
    void showBossTip();
    // Shows the common text textId across the screen for a moment.
    void showBattleTip(int textId);
    // The battle's end: the result page shows, the HUD group hides.
    void showResult(ResultType type, float progress);
    void hideResult();
    // Loads the home scene; the time scale is left alone.
    void showHome();
    // The pause button: panel up, time scale 0.
    void onClickPauseBtn();
    // The pause panel's button: panel down; the battle stays frozen until the joystick is touched.
    void onClickResumeBtn();

    static constexpr float kBossTipSeconds = 2.f;

protected:
    void onActivated() override;
    void onStart() override;
    void onDeactivated() override;

private:
    platform::Routine hideBossTip();
};

// Loads the home scene through the scene switcher (or straight away when there is none).
void loadHomeScene();

}  // namespace game
