/*
 * Runs a charge as a chain of states: PreAttack for the wind-up, Attack for the dash, AfterAttack
 * for the recovery. judgeBehavior starts the wind-up and steers the dash, preAttackEnd launches
 * it, and endDash closes it on contact or when its time runs out. isAttacking stays true through
 * the whole chain until attackAnimEnd, so no chase or retreat begins in between.
 */
#include "enemies/Enemy9.h"

#include "core/SoundConst.h"
#include "data/ConfigManagers.h"
#include "enemies/EnemyBattle.h"
#include "platform/audio/Audio.h"
#include "platform/nav/Nav.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/time/GameTime.h"

namespace game {

using platform::GameTime;
using platform::Vec3;

void Enemy9::initCfg(int id, float hpAdd, float damageAdd) {
    EnemyBase::initCfg(id, hpAdd, damageAdd);
    // Contact is judged with DamageRange, not attackRange; a reach of 1.5 is stored as 2.25 to
    // match the squared distance.
    const float reach = enemyCfg ? enemyCfg->DamageRange : attackRange;
    damageRangeSqr = reach * reach;
    setSpeed(1.f);
    if (chongciParticle) chongciParticle->setActive(false);
}

void Enemy9::onStart() {
    // Checked, not relied on: the decision tests drive bare kinds without their parts.
    platform::checkSceneRefs(*this, "Enemy9", {SCENE_REF(chongciParticle)});
}

void Enemy9::setSpeed(float rate) {
    speedRate = rate;
    // Built from the row's speed rather than the agent's current one, so calls do not multiply up:
    // with MoveSpeed 3, rate 4 gives 12 and a later rate 1 gives 3 again.
    const float base = enemyCfg ? enemyCfg->MoveSpeed : maxMoveSpeed;
    if (navigation) navigation->setSpeed(base * rate);
}

void Enemy9::doUpdate() {
    EnemyBase::doUpdate();
}

void Enemy9::judgeBehavior(float distance) {
    const float now = GameTime::time();
    if (isAttacking) {
        // Wind-up and recovery: the charger neither turns nor moves by itself.
        if (enemyState != EnemyStates::Attack) return;
        // Contact is tested before the clock, so a player reached in the last step is still hit.
        // endDash then leaves the Attack state, which limits a dash to one hit.
        if (distance <= damageRangeSqr) {
            doAttack();
            endDash();
            return;
        }
        lastChongfengTimer -= GameTime::deltaTime();
        if (lastChongfengTimer > 0.f) {
            if (navigation) navigation->setVelocity(attackDirection * navigation->speed());
            return;
        }
        endDash();
        return;
    }
    if (distance < attackRange * attackRange) {
        if (enemyState == EnemyStates::Attack) return;
        const Vec3 target = targetPosition();
        faceTo(target);
        if (distance >= safeDisSqrMag && now > attackTimer) {
            Vec3 dir = target - transform().position();
            dir.y = 0.f;
            const float len = glm::length(dir);
            // A target on the same horizontal spot gives no direction; the zero vector avoids a
            // division by zero, and that dash stays in place.
            attackDirection = len > 0.00001f ? dir / len : Vec3{0.f};
            startAttack(EnemyStates::PreAttack);
            platform::Audio::play(SoundConst::ChargerWindup);
        } else {
            moveToSafePos();
        }
        return;
    }
    if (now > navTimer) {
        navTimer = now + navRefreshTime;
        if (navigation) navigation->setDestination(targetPosition());
        setEnemyState(EnemyStates::Move);
    }
}

void Enemy9::endDash() {
    setEnemyState(EnemyStates::AfterAttack);
    if (chongciParticle) chongciParticle->setActive(false);
    setSpeed(1.f);
    if (navigation) navigation->setVelocity(Vec3{0.f});
}

void Enemy9::moveToSafePos() {
    backOffBetween(safeDis);
}

void Enemy9::doAttack() {
    EnemyBattle& battle = EnemyBattle::current();
    if (battle.playerAlive()) battle.hitPlayer(damage, SkillEffectType::Empty, kindNumber());
}

void Enemy9::preAttackEnd() {
    setSpeed(kDashRate);
    setEnemyState(EnemyStates::Attack);
    lastChongfengTimer = baseChongfengTime;
    if (chongciParticle) chongciParticle->setActive(true);
}

void Enemy9::attackAnimEnd() {
    EnemyBase::attackAnimEnd();
}

void Enemy9::attackMakeDamage() {}

}  // namespace game
