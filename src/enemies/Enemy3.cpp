/*
 * Turns the squared distance supplied by the base step into one of three choices: start an attack,
 * wait in range, or refresh the chase. Starting an attack only sets the state, flag and cooldown.
 * The bullet leaves later, when the clip's damage event reaches attackMakeDamage.
 */
#include "enemies/Enemy3.h"

#include "core/Consts.h"
#include "enemies/StraightEnemyBullet.h"
#include "platform/nav/Nav.h"
#include "platform/time/GameTime.h"

namespace game {

using platform::GameTime;

void Enemy3::initCfg(int id, float hpAdd, float damageAdd) {
    EnemyBase::initCfg(id, hpAdd, damageAdd);
    // Must follow the base call, which loads attackRange from the enemy's row; a range of 8 halts
    // the agent at 6.
    if (navigation) navigation->setStoppingDistance(attackRange - 2.f);
}

void Enemy3::doUpdate() {
    EnemyBase::doUpdate();
}

void Enemy3::judgeBehavior(float distance) {
    if (distance < attackRange * attackRange) {
        faceTo(targetPosition());
        if (enemyState == EnemyStates::Attack) return;
        if (GameTime::time() > attackTimer) {
            if (navigation) navigation->resetPath();
            setEnemyState(EnemyStates::Attack);
            isAttacking = true;
            attackTimer = GameTime::time() + attackCd;
        }
        // Cooling down: the agent keeps its last destination and halts at its stopping distance.
        return;
    }
    // The target left range mid-attack: no chase until attackAnimEnd clears the flag.
    if (isAttacking) return;
    if (GameTime::time() > navTimer) {
        navTimer = GameTime::time() + navRefreshTime;
        if (navigation) navigation->setDestination(targetPosition());
        setEnemyState(EnemyStates::Move);
    }
}

void Enemy3::attackMakeDamage() {
    doAttack();
}

void Enemy3::doAttack() {
    StraightEnemyBullet::fire(*this, NodePoolNameConst::Enemy_3_Bullet, bulletPrefab);
}

}  // namespace game
