#pragma once
// The thief shooter: chases the player, halts 2 units inside its attack range, keeps facing the
// player while in range and fires a DaozeiBullet at the damage moment of its attack clip.
#include <string>

#include "enemies/EnemyBase.h"

namespace game {

class Enemy3 : public EnemyBase {
public:
    void initCfg(int id, float hpAdd, float damageAdd) override;
    void attackMakeDamage() override;
    void judgeBehavior(float distance) override;
    void doUpdate() override;

    // Fires one bullet at the player.
    void doAttack();

    // Template path of the DaozeiBullet, pooled as "Enemy_3_Bullet".
    std::string bulletPrefab;
};

}  // namespace game
