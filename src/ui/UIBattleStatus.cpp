#include "ui/UIBattleStatus.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/BattleSettings.h"
#include "core/GamePause.h"
#include "core/GameUtils.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiRect.h"
#include "screen/GameSettings.h"
#include "ui/BattleTexts.h"
#include "ui/GameUIController.h"
#include "ui/HudBattle.h"
#include "ui/UIChooseSkillPanel.h"
#include "ui/UIPausePanel.h"

namespace game {
namespace {

// A null object is skipped and one already in the wanted state is left alone, so callers can ask
// for a state every frame.
void setActive(platform::SceneObject* obj, bool active) {
    if (obj && obj->activeSelf() != active) obj->setActive(active);
}

bool shown(const platform::SceneObject* obj) {
    return obj && obj->activeSelf();
}

}  // namespace

void UIBattleStatus::onActivated() {
    shownSeconds_ = -1;
    shownKills_ = -1;
    boss_ = nullptr;
    setActive(bossBar, false);
    setActive(lowHpWarning, false);
    setActive(resumeHint, false);
    hintTextId_ = -1;
}

void UIBattleStatus::onStart() {
    platform::checkSceneRefs(
        *this, "UIBattleStatus",
        {SCENE_REF(ui), SCENE_REF(timerText), SCENE_REF(killText), SCENE_REF(bossBar), SCENE_REF(bossFill),
         SCENE_REF(lowHpWarning), SCENE_REF(resumeHint), SCENE_REF(resumeHintText)});
    // The parts' own strengths, read here: the scene adds them after the first activation.
    baseAlpha_.clear();
    for (const platform::Image* part : lowHpParts) baseAlpha_.push_back(part->color.w);
}

void UIBattleStatus::onFrame() {
    freshClock();
    freshBoss();
    freshLowHp();
    freshPauseWatch();
}

// Texts change only when the number shown changes.
void UIBattleStatus::freshClock() {
    HudBattle& battle = HudBattle::current();
    if (!battle.isGameing()) return;
    const int seconds = static_cast<int>(std::floor(platform::GameTime::time() - battle.battleStartTime()));
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        timerText->setText(BattleTexts::clock(static_cast<float>(seconds)));
    }
    if (const int kills = battle.killCount(); kills != shownKills_) {
        shownKills_ = kills;
        killText->setText(std::to_string(shownKills_));
    }
}

void UIBattleStatus::freshBoss() {
    HudBattle& battle = HudBattle::current();
    const HudBoss found = battle.isGameing() ? battle.boss() : HudBoss{};
    // A different boss starts a new maximum, so the last one's hit points don't scale its bar.
    if (found.who != boss_) {
        boss_ = found.who;
        bossMaxHp_ = found.who ? found.fullHp : 0.f;
    }
    setActive(bossBar, boss_ != nullptr);
    if (!boss_) return;
    // The maximum only grows while the boss stays the same. One announced with 100 but seen at 120
    // makes 120 the full bar, so at 60 it fills half, 210 of the default 420 units.
    bossMaxHp_ = std::max(bossMaxHp_, found.hp);
    const float share = bossMaxHp_ > 0.f ? std::clamp(found.hp / bossMaxHp_, 0.f, 1.f) : 0.f;
    const platform::Vec2 size = bossFill->size();
    if (std::fabs(size.x - share * bossFillWidth) > 0.01f)
        bossFill->setSize(platform::Vec2{share * bossFillWidth, size.y});
}

bool UIBattleStatus::lowHpShown() const {
    return shown(lowHpWarning);
}

void UIBattleStatus::freshLowHp() {
    HudBattle& battle = HudBattle::current();
    const HudHero hero = battle.hero();
    bool low = false;
    if (hero.present && battle.isGameing())
        low = hero.maxHp > 0.f && hero.hp > 0.f && hero.hp < lowHpShare * hero.maxHp;
    if (low && !lowHpShown()) {
        // The setting is read when the warning comes up, not every frame.
        steady_ = GameSettings::Instance().reducedFlashing();
        pulseClock_ = 0.f;
    }
    setActive(lowHpWarning, low);
    if (!low) {
        strength_ = 0.f;
        return;
    }
    // Real time, so the warning keeps pulsing over a paused battle.
    pulseClock_ += platform::GameTime::unscaledDeltaTime();
    strength_ =
        steady_ ? 0.75f : 0.45f + 0.55f * (0.5f + 0.5f * std::cos(pulseClock_ * lowHpPulse * 6.2831853f));
    for (std::size_t i = 0; i < lowHpParts.size() && i < baseAlpha_.size(); ++i)
        lowHpParts[i]->color.w = baseAlpha_[i] * strength_;
}

void UIBattleStatus::freshPauseWatch() {
    using platform::Key;
    namespace Input = platform::Input;
    HudBattle& battle = HudBattle::current();
    if (!battle.inBattle()) return;
    const bool choosing = ui->chooseSkillPanel->isShown();
    const bool panel = shown(ui->pauseGamePanel);
    const bool running = battle.isGameing();
    // A lost focus holds the battle until the window has it again; the panel opens too, so
    // that the player comes back to a paused battle.
    if (Input::focusLost() && running) {
        // A battle already paused (a choice, the wait for steering) is not paused again.
        const bool wasPaused = GamePause::paused();
        GamePause::hold(PauseReason::FocusLost);
        if (battle.isPlaying() && !wasPaused && !panel && !choosing) ui->onClickPauseBtn();
    } else if (GamePause::held(PauseReason::FocusLost) && Input::hasFocus()) {
        GamePause::lift(PauseReason::FocusLost);
    }
    const bool escape = Input::keyPressed(Key::Escape) || Input::keyPressed(Key::PadStart);
    if (panel) {
        auto* pause = ui->pauseGamePanel->getComponent<UIPausePanel>();
        const platform::PressGuard* guard = pause ? pause->pressGuard : nullptr;
        // Only a press that began with the panel up: the one that opened it does not close it.
        if (guard && (guard->fresh(Key::Escape) || guard->fresh(Key::PadStart) || guard->fresh(Key::PadB)))
            pause->back();
    } else if (escape && battle.isPlaying() && !choosing &&
               (!GamePause::paused() || GamePause::waitingForSteer())) {
        ui->onClickPauseBtn();
    } else if (GamePause::waitingForSteer() && running) {
        // The direction keys or the pad's stick; a press on the ground comes through the joystick.
        const platform::Vec2 axes = Input::deviceAxes();
        if (axes.x != 0.f || axes.y != 0.f) GamePause::steer(this);
    }
    // After "resume" the battle waits for steering: say so until it comes.
    const bool hint = running && GamePause::waitingForSteer() && !shown(ui->pauseGamePanel) && !choosing;
    if (hint) freshHintText();
    setActive(resumeHint, hint);
}

void UIBattleStatus::freshHintText() {
    int id = BattleTexts::ResumeHint;
    switch (platform::Input::lastKind()) {
        case platform::InputKind::Touch:
            id = BattleTexts::ResumeHint;
            break;
        case platform::InputKind::Mouse:
            id = BattleTexts::ResumeHintMouse;
            break;
        case platform::InputKind::Keys:
            id = BattleTexts::ResumeHintKeys;
            break;
        case platform::InputKind::Pad:
            id = BattleTexts::ResumeHintPad;
            break;
    }
    if (id == hintTextId_) return;
    hintTextId_ = id;
    resumeHintText->setText(GameUtils::getLanguageCommonString(id));
}

}  // namespace game
