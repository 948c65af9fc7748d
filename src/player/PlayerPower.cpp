/*
 * Splits a power value over three bars by scaling each one along x, and plays a sound when the
 * count of full bars rises. The bars start empty, and a bar that isn't set is skipped.
 */
#include "player/PlayerPower.h"

#include <algorithm>
#include <cmath>

#include "core/SoundConst.h"
#include "platform/audio/Audio.h"
#include "platform/scene/SceneObject.h"

namespace game {

void PlayerPower::onStart() {
    setBar(power1Trans, 0.f);
    setBar(power2Trans, 0.f);
    setBar(power3Trans, 0.f);
}

void PlayerPower::setPerLvPowerCount(float count) {
    perLvPowerCount = count;
}

void PlayerPower::setPower(float p) {
    const float q = p / perLvPowerCount;
    const float k = std::trunc(q);
    // Each bar that fills up is a level of power: the player hears it.
    if (std::min(k, 3.f) > shownBars_) platform::Audio::play(SoundConst::LevelUp);
    // Also follows the count down, so a bar that drains and fills again is heard again.
    shownBars_ = std::min(k, 3.f);
    if (k < 1.f) {
        setBar(power1Trans, q);
        setBar(power2Trans, 0.f);
        setBar(power3Trans, 0.f);
    } else if (k < 2.f) {
        setBar(power1Trans, 1.f);
        setBar(power2Trans, (p - perLvPowerCount) / perLvPowerCount);
        setBar(power3Trans, 0.f);
    } else {
        setBar(power1Trans, 1.f);
        setBar(power2Trans, 1.f);
        // Capped because power may pass three levels: with 60 per level, 150 gives 0.5, while 200
        // would give 1.33 and is held at 1.
        setBar(power3Trans, std::min((p - 2.f * perLvPowerCount) / perLvPowerCount, 1.f));
    }
}

void PlayerPower::setBar(platform::SceneObject* bar, float x) {
    if (!bar) return;
    platform::Vec3 s = powScaleTemp;
    s.x = x;
    bar->transform().setLocalScale(s);
}

}  // namespace game
