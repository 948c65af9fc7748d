/*
 * Runs an enemy that picks between a melee swing, a leap and walking each time judgeBehavior is
 * called. A leap spans several calls: doJumpAttack fixes jumpTargetPos and enters Attack2,
 * attackMakeDamage takes off, and attackAnimEnd lands and deals the damage. The state set when an
 * attack starts tells attackMakeDamage which attack it serves, while isJumpAttacking tells
 * attackAnimEnd whether there is a landing to finish. Collider and agent are off between take-off
 * and landing, so both attackAnimEnd and onActivated turn them back on.
 */
#include "enemies/Enemy10.h"

#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "core/SoundConst.h"
#include "enemies/EnemyBattle.h"
#include "enemies/EnemyEffects.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/time/GameTime.h"
#include "platform/tween/Tween.h"

namespace game {

using platform::GameTime;
using platform::Vec3;

namespace {
// Compared with a roll from 0 to 1: 0.7 overshoots, 0.5 lands on the player's position.
constexpr float kOvershootChance = 0.6f;  // above it, the jump lands past the player
constexpr float kLandingSqrRange = 25.f;  // 5 units
constexpr float kJumpDamageMul = 2.f;
constexpr float kMeleeFan = 90.f;
}  // namespace

void Enemy10::onActivated() {
    EnemyBase::onActivated();
    // A jumper recycled in mid-air comes back whole and on the ground.
    if (col) col->setEnabled(true);
    setAgentEnabled(true);
    isJumpAttacking = false;
}

void Enemy10::onDeactivated() {
    EnemyBase::onDeactivated();
    // Stops a leap still in progress, so its tween cannot go on moving an object that is no longer
    // active.
    platform::Tweens::kill(object());
}

void Enemy10::setEnemyState(EnemyStates state) {
    EnemyBase::setEnemyState(state);
}

void Enemy10::judgeResetPos(float) {}

// The distance is squared, so it is compared with squared ranges: 49 means 7 units and passes the
// jump limit of 36. Between melee range and that limit, or while the jump cools down, the enemy
// walks.
void Enemy10::judgeBehavior(float distance) {
    if (isJumpAttacking || judgeIsAttacking()) return;
    const float now = GameTime::time();
    if (distance < attackRange * attackRange) {
        if (now > attackTimer) {
            faceTo(targetPosition());
            startAttack(EnemyStates::Attack);
        } else {
            resetNavMove();
        }
        return;
    }
    if (distance >= jumpDisSqrMag && now > nextJumpTimer) {
        // The cooldown runs from the decision, not the landing: a jump chosen at time 10 allows
        // the next one only after 14.
        nextJumpTimer = now + kJumpCd;
        doJumpAttack();
    } else if (now > navTimer) {
        navTimer = now + navRefreshTime;
        resetNavMove();
    }
}

void Enemy10::doJumpAttack() {
    if (judgeIsAttacking()) return;
    if (navigation) navigation->resetPath();
    // The landing point is fixed here and not updated, so a player who keeps moving can leave it
    // before the landing.
    const Vec3 target = targetPosition();
    jumpTargetPos = target;
    const float r = platform::Random::range(0.f, 1.f);
    if (r > kOvershootChance) {
        const Vec3 toTarget = target - transform().position();
        const float len = glm::length(toTarget);
        // The length check avoids dividing by zero when both stand on the same spot. Clearing y
        // afterwards keeps the landing at the player's height. With the player 8 units away on
        // level ground and d at 5, the leap covers 13 units.
        Vec3 n = len > 0.00001f ? toTarget / len : Vec3{0.f};
        n.y = 0.f;
        const float d = platform::Random::range(4.f, 6.f);
        jumpTargetPos += n * d;
    }
    setJumpNoticeEff();
    setEnemyState(EnemyStates::Attack2);
    isAttacking = true;
}

void Enemy10::setJumpNoticeEff() {
    platform::Transform* group = EnemyBattle::current().gameObjGroup();
    platform::SceneObject* obj = GameObjectPool::Instance().GetOrCreate(NodePoolNameConst::CircleNotice,
                                                                        PathConst::CircleNotice, group);
    if (!obj) return;
    obj->transform().setPosition(jumpTargetPos);
    if (auto* notice = obj->getComponent<CircleNotice>()) {
        notice->showNotice(kNoticeScale, kNoticeTime);
    } else {
        // The object goes back to the pool, and the jump continues without its warning.
        platform::logError("{} has no CircleNotice; the landing is not announced", PathConst::CircleNotice);
        GameObjectPool::Instance().RecycleObj(*obj);
    }
}

void Enemy10::onStart() {
    // Checked, not relied on: the decision tests drive bare kinds without their parts.
    platform::checkSceneRefs(*this, "Enemy10",
                             {SCENE_REF(col), SCENE_REF(jumpEff), SCENE_REF(normalAttackEff)});
}

void Enemy10::attackMakeDamage() {
    if (enemyState == EnemyStates::Attack2) {
        // Take-off: out of reach and off the crowd until the landing.
        isJumpAttacking = true;
        if (col) col->setEnabled(false);
        setAgentEnabled(false);
        // The tween belongs to object(), which is what lets onDeactivated cancel it.
        platform::Tweens::sequence(object()).append(
            platform::Tweens::move(object(), jumpTargetPos, jumpTime));
        return;
    }
    if (enemyState == EnemyStates::Attack) {
        EnemyBattle& battle = EnemyBattle::current();
        if (doRay(kMeleeFan) && battle.playerAlive()) {
            battle.hitPlayer(damage, SkillEffectType::Empty, kindNumber());
            showNormalAttackEff(battle.playerPosition());
        }
    }
}

void Enemy10::showNormalAttackEff(const Vec3& playerPos) {
    platform::Transform* group = EnemyBattle::current().gameObjGroup();
    platform::SceneObject* eff = GameObjectPool::Instance().GetOrCreate(
        NodePoolNameConst::Enemy_10_Attack_Eff, normalAttackEff, group);
    if (!eff) return;
    const Vec3 at = playerPos + platform::kUp;
    eff->transform().setPosition(at);
    // Aims at the point as far behind the player as the enemy is in front: from x 0 with the
    // player at x 2, it looks toward x 4. The check below skips the turn when there is no
    // direction to look in.
    const Vec3 aim = playerPos + (playerPos - transform().position());
    if (platform::sqrMagnitude(aim - at) > 1e-10f) eff->transform().lookAt(aim);
}

// The landing part comes before the alive check, so an enemy that died in the air still gets its
// agent and collider back. Only a living one returns to Move.
void Enemy10::attackAnimEnd() {
    if (isJumpAttacking) {
        // Landing.
        setAgentEnabled(true);
        isJumpAttacking = false;
        if (col) col->setEnabled(true);
        platform::Audio::play(SoundConst::JumperLand);
        showJumpEff();
        judgeJumpDamage();
    }
    if (isNotAlive()) return;
    setEnemyState(EnemyStates::Move);
    isAttacking = false;
}

void Enemy10::showJumpEff() {
    platform::Transform* group = EnemyBattle::current().gameObjGroup();
    platform::SceneObject* eff =
        GameObjectPool::Instance().GetOrCreate(NodePoolNameConst::Enemy_10_Jump_Eff, jumpEff, group);
    if (!eff) return;
    const Vec3 p = transform().position();
    eff->transform().setPosition(Vec3{p.x, 0.01f, p.z});
}

void Enemy10::judgeJumpDamage() {
    EnemyBattle& battle = EnemyBattle::current();
    if (isNotAlive() || !battle.playerAlive()) return;
    // Measured from where the enemy stands now, not from jumpTargetPos. At 4 units, 16 is below 25
    // and the hit counts; at exactly 5 units it misses.
    if (platform::sqrMagnitude(battle.playerPosition() - transform().position()) < kLandingSqrRange)
        battle.hitPlayer(damage * kJumpDamageMul, SkillEffectType::Empty, kindNumber());
}

}  // namespace game
