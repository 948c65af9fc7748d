#pragma once
// The live parts of the battle HUD: the battle timer, the kill counter, the health bar of a
// living boss, the low-health warning, and the battle's pause by input: the pause panel opens
// when the window loses focus, and Escape or the pad's Start open and close it; after resume
// a hint names what goes on (for the input used last) and any steering input (a direction
// key, the pad's stick, a press on the ground) goes on.
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class Image;
class Label;
class SceneObject;
class UiRect;
}  // namespace platform

namespace game {

class GameUIController;

class UIBattleStatus : public platform::Component {
public:
    // Set by the scene.
    GameUIController* ui = nullptr;
    platform::Label* timerText = nullptr;
    platform::Label* killText = nullptr;
    platform::SceneObject* bossBar = nullptr;
    platform::UiRect* bossFill = nullptr;
    float bossFillWidth = 420.f;
    platform::SceneObject* lowHpWarning = nullptr;
    // Faded in and out together while the warning shows (steady with reduced flashing).
    std::vector<platform::Image*> lowHpParts;
    platform::SceneObject* resumeHint = nullptr;
    platform::Label* resumeHintText = nullptr;

    // Below this share of the maximum hit points the warning shows. [Limit: 0..1]
    float lowHpShare = 0.3f;
    // Pulses per second of the warning.
    float lowHpPulse = 2.f;

    // Which boss's bar shows (HudBoss::who), or null.
    const void* shownBoss() const { return boss_; }
    bool lowHpShown() const;
    // The warning's strength now, 0 to 1 (constant with reduced flashing).
    float lowHpStrength() const { return strength_; }

protected:
    void onActivated() override;
    void onStart() override;
    void onFrame() override;

private:
    void freshClock();
    void freshBoss();
    void freshLowHp();
    void freshPauseWatch();
    void freshHintText();

    int shownSeconds_ = -1;
    int shownKills_ = -1;
    const void* boss_ = nullptr;
    float bossMaxHp_ = 0.f;
    float pulseClock_ = 0.f;
    float strength_ = 0.f;
    bool steady_ = false;
    std::vector<float> baseAlpha_;
    int hintTextId_ = -1;
};

}  // namespace game
