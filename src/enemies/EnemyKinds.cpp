/*
 * Varies the shared melee behaviour: one kind tests its hit with a wider ray fan, the other
 * forwards its frame step unchanged.
 */
#include "enemies/EnemyKinds.h"

#include "enemies/EnemyBattle.h"

namespace game {

void Enemy4::attackMakeDamage() {
    EnemyBattle& battle = EnemyBattle::current();
    if (doRay(75.f) && battle.playerAlive()) battle.hitPlayer(damage, SkillEffectType::Empty, kindNumber());
}

void Enemy8::doUpdate() {
    EnemyBase::doUpdate();
}

}  // namespace game
