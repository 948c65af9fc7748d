#pragma once
// The elephant gem thief: walks up to the player, and once within 8 units hunts the experience
// gems on the ground and eats them with its bite, so that the player never gets them. It never
// hurts the player and is never brought back when it falls behind.
#include "core/Collectable.h"
#include "enemies/EnemyBase.h"

namespace game {

class Enemy6 : public EnemyBase {
public:
    void initCfg(int id, float hpAdd, float damageAdd) override;
    // The bite: eats the hunted gem if it still lies on the ground, then picks the next one.
    void attackMakeDamage() override;
    void judgeResetPos(float /*distance*/) override {}
    void doUpdate() override;

    // Hunts a gem near the elephant ("daxiang", 大象: elephant) or the nearest one; without any,
    // the targets stay, except that a hunted gem no longer on the ground gives way to the player.
    void daxiangChangeTarget();

    // The gem being hunted.
    Collectable* targetExp = nullptr;
    // Game time before which the per-frame step picks no new gem.
    float lastCanChangeTargetTimer = 0.f;
    // Came within 8 units of the player once since it was configured.
    bool hasAppearance = false;

    static constexpr float kAppearanceSqrDistance = 64.f;
    static constexpr float kChangeTargetWait = 0.3f;
};

}  // namespace game
