#include "enemies/Enemy6.h"

#include "enemies/EnemyBattle.h"
#include "platform/nav/Nav.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

namespace game {

using platform::GameTime;

void Enemy6::initCfg(int id, float hpAdd, float damageAdd) {
    EnemyBase::initCfg(id, hpAdd, damageAdd);
    hasAppearance = false;
    // A reused elephant forgets its last gem.
    targetExp = nullptr;
    // The previous life may have left both targets on a gem, so they return to the player's side.
    targetTransform = EnemyBattle::current().chaseTarget();
    targetAnimTransform = EnemyBattle::current().playerRole();
}

void Enemy6::doUpdate() {
    // Only Die stops the step: the elephant's own guard, unlike the base one, lets Pool through.
    if (enemyState == EnemyStates::Die) return;
    if (lastDizzTimer > 0.f) {
        lastDizzTimer -= GameTime::deltaTime();
        return;
    }
    if (!targetTransform) return;
    const float distance = platform::sqrMagnitude(transform().position() - targetPosition());
    if (hasAppearance) {
        // A gem that is gone is replaced at most every 0.3 seconds; between tries the step carries
        // on with the old target.
        if ((!targetExp || !targetExp->onGround()) && GameTime::time() > lastCanChangeTargetTimer) {
            lastCanChangeTargetTimer = GameTime::time() + kChangeTargetWait;
            daxiangChangeTarget();
            return;
        }
        EnemyBase::judgeBehavior(distance);
        judgeResetPos(distance);
        return;
    }
    // Compared squared: 7 units gives 49, under 64, and starts the hunt for good.
    if (distance < kAppearanceSqrDistance) {
        hasAppearance = true;
        daxiangChangeTarget();
        return;
    }
    if (!isAttacking && GameTime::time() > navTimer) {
        navTimer = GameTime::time() + navRefreshTime;
        if (navigation) navigation->setDestination(targetPosition());
        setEnemyState(EnemyStates::Move);
    }
}

void Enemy6::daxiangChangeTarget() {
    Collectable* next = EnemyBattle::current().getPlayerNearExp(transform().position());
    if (!next) {
        // No gem on the ground. A gem that left play (eaten, picked up, back in the pool) is no
        // target: the elephant goes back to the player instead of standing for ever where it
        // lay, so that it can always be found and the battle finished.
        if (targetExp && !targetExp->onGround()) {
            targetExp = nullptr;
            targetTransform = EnemyBattle::current().chaseTarget();
            targetAnimTransform = EnemyBattle::current().playerRole();
        }
        return;
    }
    targetExp = next;
    targetTransform = &targetExp->pickupObject();
    targetAnimTransform = &targetExp->pickupObject();
}

void Enemy6::attackMakeDamage() {
    if (targetExp && targetExp->onGround()) EnemyBattle::current().loseExp(targetExp);
    // Delays only the next pick made by doUpdate; the pick below happens at once.
    lastCanChangeTargetTimer = GameTime::time() + kChangeTargetWait;
    daxiangChangeTarget();
}

}  // namespace game
