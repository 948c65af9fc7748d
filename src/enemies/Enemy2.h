#pragma once
// The bomber: walks up to the player, lights its fuse (a warning circle grows to the blast's
// reach while the fuse clip plays), and at the end of the clip explodes and dies. Killed during
// its fuse it never explodes.
#include <string>

#include "enemies/EnemyBase.h"

namespace game {

class Enemy2 : public EnemyBase {
public:
    void attackAnimEnd() override;
    void setEnemyState(EnemyStates state) override;
    // The blast comes from the end of the fuse clip, not from its damage moment.
    void attackMakeDamage() override {}
    void judgeBehavior(float distance) override;
    void doUpdate() override;

    // Lights the fuse: state Attack, the warning shown and its circle growing to full size.
    void doBoom();
    // The blast: hurts the player within DamageRange, shows the explosion, and the bomber dies.
    void boom();

    // The fuse warning; hidden except during the fuse (set by the template).
    platform::SceneObject* attackNoticeGroup = nullptr;
    // The circle inside it; scale 1 shows the blast's reach (set by the template).
    platform::SceneObject* noticeCircleTrans = nullptr;
    // Template path of the explosion effect, pooled as "Enemy_2_Boom".
    std::string effPrefab;

    // Seconds the warning circle takes to grow to full size.
    static constexpr float kNoticeGrowSeconds = 0.67f;
    // The camera's shake at its blast (units, seconds).
    static constexpr float kBlastShake = 0.45f;
    static constexpr float kBlastShakeSeconds = 0.35f;

protected:
    void onActivated() override;
    void onStart() override;
    void onDeactivated() override;

private:
    void stopNoticeGrowth();
};

}  // namespace game
