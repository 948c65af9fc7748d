/*
 * Keeps a shooter inside a ring around its target, bounded by safeDis and attackRange. The base
 * step calls judgeBehavior, which attacks from within the ring once the cooldown is over and
 * otherwise repositions through moveToSafePos. Chasing and repositioning share navTimer, so either
 * one delays the other's next destination.
 */
#include "enemies/Enemy5.h"

#include "core/Consts.h"
#include "enemies/StraightEnemyBullet.h"
#include "platform/nav/Nav.h"
#include "platform/random/Random.h"
#include "platform/time/GameTime.h"

namespace game {

using platform::GameTime;

namespace {
constexpr float kSafeSpotExtraWait = 0.5f;
}

void Enemy5::initCfg(int id, float hpAdd, float damageAdd) {
    EnemyBase::initCfg(id, hpAdd, damageAdd);
    if (navigation) navigation->setStoppingDistance(0.f);
    // Squared once here because judgeBehavior receives squared distances.
    safeDisSqrMag = safeDis * safeDis;
}

void Enemy5::doUpdate() {
    EnemyBase::doUpdate();
}

void Enemy5::judgeBehavior(float distance) {
    if (distance < attackRange * attackRange) {
        if (enemyState == EnemyStates::Attack) return;
        faceTo(targetPosition());
        // With safeDis 6 and attackRange 10, a target 7 units away gives 49, which lies between 36
        // and 100, so firing is allowed; at 5 units, 25 fails and the enemy repositions.
        if (distance >= safeDisSqrMag && GameTime::time() > attackTimer) {
            if (navigation) navigation->resetPath();
            setEnemyState(EnemyStates::Attack);
            isAttacking = true;
            attackTimer = GameTime::time() + attackCd;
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
    if (isAttacking || GameTime::time() <= navTimer) return;
    navTimer = GameTime::time() + navRefreshTime + kSafeSpotExtraWait;
    const platform::Vec3 target = targetPosition();
    const platform::Vec3 away = transform().position() - target;
    const float len = glm::length(away);
    // Standing on the target gives no direction to normalise; the zero vector avoids a division by
    // zero.
    const platform::Vec3 dir = len > 0.00001f ? away / len : platform::Vec3{0.f};
    const float r = platform::Random::range(safeDis, attackRange);
    if (navigation) navigation->setDestination(target + dir * r);
    setEnemyState(EnemyStates::Move);
}

void Enemy5::attackMakeDamage() {
    doAttack();
}

void Enemy5::doAttack() {
    StraightEnemyBullet::fire(*this, NodePoolNameConst::Enemy_5_Bullet, bulletPrefab);
}

}  // namespace game
