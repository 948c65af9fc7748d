#pragma once
// The miner: from a distance it lobs a volley of one to three bouncing shells out of its muzzle;
// up close it throws its flying discs out in front of it and back; while cooling down it backs
// away to a spot between its safe distance and its attack range.
#include <string>

#include "enemies/EnemyBase.h"

namespace game {

class Enemy7 : public EnemyBase {
public:
    void setEnemyState(EnemyStates state) override;
    // Attack2 (discs): the discs go back in. Attack (shells): the volley.
    void attackMakeDamage() override;
    // The discs come out.
    void preAttackEnd() override;
    void judgeBehavior(float distance) override;
    void doUpdate() override;

    // Fires 1, 2 or 3 shells from the muzzle.
    void doAttack();
    // Backs away to a random distance in [safeDis, attackRange] from the target, at most every
    // navRefreshTime + 0.5 seconds.
    void moveToSafePos();

    // Template path of the shell (a KuangSBullet).
    std::string bulletPrefab;
    // The muzzle: launch point, and launch direction along its forward axis.
    platform::SceneObject* bulletBornTransform = nullptr;
    // The group holding the flying discs ("feipan", 飞盘: flying disc); shown only during the disc
    // attack.
    platform::SceneObject* feipanAttackGroup = nullptr;
    float safeDis = 6.f;
    float safeDisSqrMag = 36.f;
    // Game time after which a disc attack may start.
    float feipanTimer = 0.f;
    // Seconds between disc attack starts. [Limit: >= 0]
    float feipanCd = 5.f;

protected:
    void onActivated() override;
    void onStart() override;
    void onDeactivated() override;
};

}  // namespace game
