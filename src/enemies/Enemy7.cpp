/*
 * Chooses between two attacks and a retreat by squared distance, and carries the attacks out when
 * clip events arrive. judgeBehavior starts either the volley (state Attack) or the discs (state
 * Attack2), and attackMakeDamage later reads that state to know which attack its event belongs to.
 * The two attacks wait on separate timers, attackTimer and feipanTimer. isAttacking stays set
 * until the base attackAnimEnd clears it, and no new choice is made meanwhile.
 */
#include "enemies/Enemy7.h"

#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "enemies/KuangSBullet.h"
#include "platform/log/Log.h"
#include "platform/nav/Nav.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/time/GameTime.h"

namespace game {

using platform::GameTime;
using platform::Vec3;

void Enemy7::onActivated() {
    EnemyBase::onActivated();
    feipanTimer = 0.f;  // the first disc attack is allowed at once
}

void Enemy7::onStart() {
    // Checked, not relied on: the decision tests drive bare kinds without their parts.
    platform::checkSceneRefs(
        *this, "Enemy7",
        {SCENE_REF(bulletPrefab), SCENE_REF(bulletBornTransform), SCENE_REF(feipanAttackGroup)});
}

void Enemy7::onDeactivated() {
    EnemyBase::onDeactivated();
    // An enemy put away in the middle of a disc attack would otherwise come back with its discs
    // already showing.
    if (feipanAttackGroup) feipanAttackGroup->setActive(false);
}

void Enemy7::setEnemyState(EnemyStates state) {
    EnemyBase::setEnemyState(state);
}

void Enemy7::doUpdate() {
    EnemyBase::doUpdate();
}

void Enemy7::judgeBehavior(float distance) {
    // Discs out: keep facing the target, decide nothing else.
    if (enemyState == EnemyStates::Attack2) {
        faceTo(targetPosition());
        return;
    }
    const bool busy = isAttacking || enemyState == EnemyStates::Attack;
    const float now = GameTime::time();
    if (distance >= attackRange * attackRange) {
        if (busy) return;
        if (now > navTimer) {
            navTimer = now + navRefreshTime;
            if (navigation) navigation->setDestination(targetPosition());
            setEnemyState(EnemyStates::Move);
        }
        return;
    }
    if (busy) return;
    // With the defaults, a target 5 units away gives 25, below 36, so only the discs are
    // considered; while they cool down the miner retreats even if a volley is ready.
    if (distance < safeDisSqrMag) {
        if (now > feipanTimer) {
            // The discs keep a cooldown of their own: the thrown attack's timer is left alone.
            feipanTimer = now + feipanCd;
            faceTo(targetPosition());
            isAttacking = true;
            // The old path is dropped so that the agent does not walk on during the attack.
            if (navigation) navigation->resetPath();
            setEnemyState(EnemyStates::Attack2);
        } else {
            moveToSafePos();
        }
        return;
    }
    if (now > attackTimer) {
        faceTo(targetPosition());
        startAttack(EnemyStates::Attack);
    } else {
        moveToSafePos();
    }
}

void Enemy7::moveToSafePos() {
    if (enemyState == EnemyStates::Attack || enemyState == EnemyStates::Attack2) return;
    backOffBetween(safeDis);
}

void Enemy7::preAttackEnd() {
    // The discs start their flight when the group is shown.
    if (feipanAttackGroup) feipanAttackGroup->setActive(true);
}

void Enemy7::attackMakeDamage() {
    switch (enemyState) {
        case EnemyStates::Attack2:
            if (feipanAttackGroup) feipanAttackGroup->setActive(false);
            break;
        case EnemyStates::Attack:
            doAttack();
            break;
        default:
            platform::logWarn("什么鬼 现在enemyStates： {}", enemyStateName(enemyState));
            break;
    }
}

void Enemy7::doAttack() {
    // The integer range leaves out its upper bound: n is 1, 2 or 3.
    const int n = platform::Random::range(1, 4);
    // Measured from the enemy's own position, not from the muzzle, and shared by the whole volley.
    const Vec3 aim = targetPosition() - transform().position();
    for (int i = 0; i < n; ++i) {
        platform::SceneObject* shell =
            GameObjectPool::Instance().GetOrCreate(NodePoolNameConst::Enemy_7_Bullet, bulletPrefab);
        if (!shell) return;  // the template's log line says why
        auto* bullet = shell->getComponent<KuangSBullet>();
        if (!bullet) {
            platform::logError("{} has no KuangSBullet; the miner's volley is lost", bulletPrefab);
            // The shell was already taken from the pool, so it must be handed back. The rest of
            // the volley is skipped because it would come from the same template.
            GameObjectPool::Instance().RecycleObj(*shell);
            return;
        }
        bullet->sourceKind = kindNumber();
        const platform::Transform& muzzle =
            bulletBornTransform ? bulletBornTransform->transform() : transform();
        bullet->initBullet(muzzle.position(), muzzle.forward(), aim, damage);
    }
}

}  // namespace game
