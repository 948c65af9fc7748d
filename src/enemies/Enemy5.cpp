/*
 * Picks between chasing, firing and retreating from the squared distance that the base step hands
 * to judgeBehavior. A shot begins with startAttack, and the bullet leaves later, when
 * attackMakeDamage runs. With safeDis 6 and an attack range of 10, it may fire at squared
 * distances from 36 up to but not including 100.
 */
#include "enemies/Enemy5.h"

#include "core/Consts.h"
#include "enemies/StraightEnemyBullet.h"
#include "platform/nav/Nav.h"
#include "platform/time/GameTime.h"

namespace game {

using platform::GameTime;

void Enemy5::initCfg(int id, float hpAdd, float damageAdd) {
    EnemyBase::initCfg(id, hpAdd, damageAdd);
    // Zero lets the agent walk all the way to a retreat spot instead of halting short of it.
    if (navigation) navigation->setStoppingDistance(0.f);
    safeDisSqrMag = safeDis * safeDis;
}

void Enemy5::doUpdate() {
    EnemyBase::doUpdate();
}

void Enemy5::judgeBehavior(float distance) {
    if (distance < attackRange * attackRange) {
        if (enemyState == EnemyStates::Attack) return;
        faceTo(targetPosition());
        if (distance >= safeDisSqrMag && GameTime::time() > attackTimer) {
            startAttack(EnemyStates::Attack);
        } else {
            moveToSafePos();
        }
        return;
    }
    if (isAttacking) return;
    if (GameTime::time() > navTimer) {
        navTimer = GameTime::time() + navRefreshTime;
        if (navigation) navigation->setDestination(targetPosition());
        setEnemyState(EnemyStates::Move);
    }
}

void Enemy5::moveToSafePos() {
    backOffBetween(safeDis);
}

void Enemy5::attackMakeDamage() {
    doAttack();
}

void Enemy5::doAttack() {
    StraightEnemyBullet::fire(*this, NodePoolNameConst::Enemy_5_Bullet, bulletPrefab);
}

}  // namespace game
