#pragma once
// The enemy kinds that only vary the base behaviour.
#include "enemies/EnemyBase.h"

namespace game {

// The plain melee enemy: the base behaviour unchanged. Templates of kinds that are not built
// yet carry it too.
class Enemy1 final : public EnemyBase {};

// Wide-swing melee: the hit test is a 75-degree fan instead of 60.
class Enemy4 final : public EnemyBase {
public:
    void attackMakeDamage() override;
};

// Melee: behaves exactly like Enemy1.
class Enemy8 final : public EnemyBase {
public:
    void doUpdate() override;
};

}  // namespace game
