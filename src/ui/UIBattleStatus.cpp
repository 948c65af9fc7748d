#include "ui/UIBattleStatus.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/BattleSettings.h"
#include "core/GamePause.h"
#include "screen/GameSettings.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiRect.h"
#include "ui/BattleTexts.h"
#include "ui/GameUIController.h"
#include "ui/HudBattle.h"
#include "ui/UIChooseSkillPanel.h"

namespace game {
namespace {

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
}

void UIBattleStatus::onStart() {
    platform::checkSceneRefs(*this, "UIBattleStatus",
                             {SCENE_REF(ui), SCENE_REF(timerText), SCENE_REF(killText), SCENE_REF(bossBar),
                              SCENE_REF(bossFill), SCENE_REF(lowHpWarning), SCENE_REF(resumeHint)});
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
    if (found.who != boss_) {
        boss_ = found.who;
        bossMaxHp_ = found.who ? found.fullHp : 0.f;
    }
    setActive(bossBar, boss_ != nullptr);
    if (!boss_) return;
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
    strength_ = steady_ ? 0.75f
                        : 0.45f + 0.55f * (0.5f + 0.5f * std::cos(pulseClock_ * lowHpPulse * 6.2831853f));
    for (std::size_t i = 0; i < lowHpParts.size() && i < baseAlpha_.size(); ++i)
        lowHpParts[i]->color.w = baseAlpha_[i] * strength_;
}

void UIBattleStatus::freshPauseWatch() {
    HudBattle& battle = HudBattle::current();
    if (!battle.inBattle()) return;
    const bool choosing = ui->chooseSkillPanel->isShown();
    const bool paused = GamePause::paused();
    const bool panel = shown(ui->pauseGamePanel);
    // After "resume" the battle waits for steering: say so until it comes.
    setActive(resumeHint, battle.isGameing() && GamePause::waitingForSteer() && !panel && !choosing);
    using platform::Key;
    const bool asked = platform::Input::focusLost() || platform::Input::keyPressed(Key::Escape) ||
                       platform::Input::keyPressed(Key::PadStart);
    if (asked && battle.isPlaying() && !paused && !panel && !choosing) ui->onClickPauseBtn();
}

}  // namespace game
