#pragma once
// The ninja shooter: fires a RenzheBullet from at least safeDis away, and backs off to a random
// spot between safeDis and its attack range when the player comes closer.
#include <string>

#include "enemies/EnemyBase.h"

namespace game {

class Enemy5 : public EnemyBase {
public:
    void initCfg(int id, float hpAdd, float damageAdd) override;
    void attackMakeDamage() override;
    void judgeBehavior(float distance) override;
    void doUpdate() override;

    // Fires one bullet at the player.
    void doAttack();
    // Heads for a spot safeDis to attackRange from the player, on the enemy's side; a new spot
    // at most every navRefreshTime + 0.5 seconds.
    void moveToSafePos();

    // Template path of the RenzheBullet, pooled as "Enemy_5_Bullet".
    std::string bulletPrefab;
    // Distance below which the ninja backs away instead of firing. Rows for this kind need
    // AttackRange > safeDis, or the ninja never fires.
    float safeDis = 6.f;
    float safeDisSqrMag = 36.f;  // safeDis squared ("SqrMag": squared magnitude)
};

}  // namespace game
