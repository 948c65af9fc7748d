/*
 * Carries an enemy from spawn to pool: initCfg loads its numbers and startEnemy brings it to life,
 * then doUpdate measures the squared distance to the target and passes it to judgeBehavior and
 * judgeResetPos. Attacks start in startAttack, strike in attackMakeDamage and end in
 * attackAnimEnd, with isAttacking holding back other decisions in between. beAttacked lowers the
 * health, and at zero setEnemyState runs the death steps and returns the object to the pool. Elite
 * and enraged traits are laid over the same fields and undone by clearSpecial at the next initCfg.
 */
#include "enemies/EnemyBase.h"

#include "enemies/HitFlash.h"

#include <fmt/format.h>

#include <cmath>

#include "core/Consts.h"
#include "core/EventManager.h"
#include "core/GameObjectPool.h"
#include "core/SoundConst.h"
#include "data/ConfigManagers.h"
#include "enemies/EliteMark.h"
#include "enemies/EnemyAnimCtl.h"
#include "enemies/EnemyBattle.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

namespace game {

using platform::GameTime;
using platform::Vec3;

namespace {
constexpr float kStragglerSqrDistance = 500.f;  // about 22.4 units
constexpr float kRoomReach = 2.f;  // a warp lands at most this far from its drawn spot, within 22 units
// A straggler that found no room ahead of the player (a pack fills the cone) tries again after
// this long, so that a crowd left far behind costs little while it waits.
constexpr float kNoRoomRetrySeconds = 0.25f;
constexpr float kRayHeight = 0.8f;
constexpr float kBeatBackDistance = 0.3f;
constexpr float kStunSeconds = 1.f;
constexpr float kSlowMul = 0.5f;
constexpr float kSlowSeconds = 2.f;
constexpr float kBackOffExtraWait = 0.5f;  // a retreat spot is kept a little longer than a chase target
constexpr std::string_view kResumeMoveSpeed = "resumeMoveSpeed";

// Decimal text of the damage truncated toward zero ("12" for 12.9), clamped to what an int64 holds.
std::string damageText(float damage) {
    double t = std::trunc(static_cast<double>(damage));
    if (!(t == t)) t = 0.0;  // NaN shows as 0
    // An int64 ends near 9.22e18, so clamping at 9.0e18 keeps the cast below within its range,
    // infinities included.
    if (t > 9.0e18) t = 9.0e18;
    if (t < -9.0e18) t = -9.0e18;
    return fmt::format_int(static_cast<long long>(t)).str();
}
}  // namespace

void EnemyBase::onCreated() {
    targetTransform = EnemyBattle::current().chaseTarget();
    targetAnimTransform = EnemyBattle::current().playerRole();
    enemyAnimCtl = object().getComponentInChildren<EnemyAnimCtl>(true);
    if (enemyAnimCtl) enemyAnimCtl->enemy = this;
    if (!navigation) navigation = object().getComponent<platform::NavAgent>();
    bodyCollider = object().getComponent<platform::Collider>();
}

void EnemyBase::initCfg(int id, float hpAdd, float damageAdd) {
    // Scale, tint and elite flags of the previous life are undone before the new numbers are
    // loaded.
    clearSpecial();
    enemyCfg = data::EnemyConfigCfgMgr::Instance().GetDataByID(id);
    if (enemyCfg) {
        maxMoveSpeed = enemyCfg->MoveSpeed;
        attackRange = enemyCfg->AttackRange;
        attackCd = enemyCfg->AttackCd;
        // The row's values are multiplied afresh, so bonuses from an earlier life do not pile up:
        // Hp 100 with hpAdd 1.5 starts at 150 each time.
        damage = enemyCfg->Damage * damageAdd;
        nowHp = enemyCfg->Hp * hpAdd;
        if (enemyCfg->IsBoss) EnemyBattle::current().showBossTip();
    } else {
        // The wave data names an id the enemy table lacks: keep the template's values so the
        // battle goes on, and say which id is missing.
        platform::logError("enemy id {} has no row in the enemy table; {} keeps its default values", id,
                           object().name());
        // A reused enemy may still hold the zero or negative health it died with; at least 1 lets
        // it start alive.
        nowHp = std::max(nowHp, 1.f);
    }
    fullHp = nowHp;
    startEnemy();
}

void EnemyBase::startEnemy() {
    // Written directly because setEnemyState refuses any change while the enemy is not alive; a
    // reused one would otherwise stay dead. The call that follows then passes the state on to the
    // animator.
    enemyState = EnemyStates::Move;
    setEnemyState(EnemyStates::Move);
    setMoveSpeed(1.f, -1.f);
    setAgentEnabled(true);
    if (navigation) navigation->setStopped(false);
    isAttacking = false;
    resetPosRetryTimer = 0.f;
    if (bodyCollider) bodyCollider->setEnabled(true);
}

void EnemyBase::doUpdate() {
    if (isNotAlive()) return;
    // A stunned enemy decides nothing, and the step in which the timer runs out is skipped as
    // well.
    if (lastDizzTimer > 0.f) {
        lastDizzTimer -= GameTime::deltaTime();
        return;
    }
    if (!targetTransform) return;
    // Squared, so every range it meets must be squared too: a target 4 units away arrives as 16.
    const float distance = platform::sqrMagnitude(transform().position() - targetPosition());
    judgeBehavior(distance);
    judgeResetPos(distance);
}

bool EnemyBase::judgeIsAttacking() const {
    return isAttacking || enemyState == EnemyStates::Attack || enemyState == EnemyStates::Attack2;
}

// In range it attacks when attackTimer has passed and otherwise keeps following; out of range it
// follows with a new path at most every navRefreshTime. With attackRange 3 the squared limit is 9,
// and exactly 9 counts as out of range.
void EnemyBase::judgeBehavior(float distance) {
    const bool free = !judgeIsAttacking();
    if (distance < attackRange * attackRange) {
        if (!free) return;
        if (GameTime::time() > attackTimer) {
            faceTo(targetPosition());
            startAttack(EnemyStates::Attack);
        } else {
            // Cooling down in range: keep on the player every frame, unthrottled.
            resetNavMove();
        }
        return;
    }
    if (!free) return;
    if (GameTime::time() > navTimer) {
        navTimer = GameTime::time() + navRefreshTime;
        resetNavMove();
    }
}

void EnemyBase::resetNavMove() {
    if (navigation && targetTransform) navigation->setDestination(targetPosition());
    setEnemyState(EnemyStates::Move);
}

void EnemyBase::judgeResetPos(float distance) {
    // Written as a negated comparison so that a NaN distance also leaves here. 22 units give 484
    // and stay put; 23 give 529 and go on to the warp.
    if (!(distance > kStragglerSqrDistance) || !targetTransform) return;
    if (GameTime::time() < resetPosRetryTimer) return;
    // The new spot lies in a 90 degree cone ahead of the player, 15 to 20 units out, which keeps
    // it inside the straggler limit so that the enemy is not warped again at once.
    const float angle = platform::Random::range(-45.f, 45.f);
    const platform::Transform& role =
        targetAnimTransform ? targetAnimTransform->transform() : targetTransform->transform();
    const Vec3 dir = glm::angleAxis(glm::radians(angle), role.up()) * role.forward();
    const float dist = platform::Random::range(15.f, 20.f);
    const Vec3 target = targetPosition();
    const Vec3 spot = target + dir * dist;
    // Onto the free spot nearest the drawn one, beside the pack rather than inside it; with no
    // room there (a pack that fills the cone) the enemy stays with the pack behind for now.
    // Where the mesh has no ground there yet, the enemy is put there and its agent joins the
    // crowd once the ground under it is built (as the spawner does).
    using Warp = platform::NavAgent::WarpOutcome;
    const Warp outcome = navigation ? navigation->warpToRoom(spot, kRoomReach) : Warp::NoGround;
    if (outcome == Warp::NoRoom) {
        resetPosRetryTimer = GameTime::time() + kNoRoomRetrySeconds;
        return;
    }
    if (outcome == Warp::NoGround) transform().setPosition(spot);
    faceTo(target);
}

void EnemyBase::attackMakeDamage() {
    EnemyBattle& battle = EnemyBattle::current();
    // The reach is tested afresh at the damage moment, so a player who left the fan during the
    // clip is not hit.
    if (doRay(60.f) && battle.playerAlive()) battle.hitPlayer(damage, SkillEffectType::Empty, kindNumber());
}

// Casts nine rays in an even fan centred on the forward axis and stops at the first hit. For 60
// degrees the turns run from -30 to 30 in steps of 7.5. A target narrower than the gap between two
// rays can slip through, and the gaps widen with length.
bool EnemyBase::doRay(float angle) {
    const Vec3 origin = transform().position() + Vec3{0.f, kRayHeight, 0.f};
    const Vec3 forward = transform().forward();
    const Vec3 up = transform().up();
    const float length = enemyCfg ? enemyCfg->DamageRange : attackRange;
    // Only the player's layer is tested, so other enemies or walls on other layers do not block
    // the rays.
    const uint32_t mask = platform::Layers::maskOf({LayerConst::Layer_Player});
    for (int i = 0; i <= 8; ++i) {
        const float turn = (static_cast<float>(i) * 0.125f - 0.5f) * angle;
        const Vec3 dir = glm::angleAxis(glm::radians(turn), up) * forward;
        if (platform::Physics::raycast(origin, dir, length, mask)) return true;
    }
    return false;
}

void EnemyBase::attackAnimEnd() {
    // A clip event that arrives after death must not revive the enemy or touch its attack flag.
    if (isNotAlive()) return;
    setEnemyState(EnemyStates::Move);
    isAttacking = false;
}

void EnemyBase::preAttackEnd() {}

// Changes are refused once the enemy is not alive. As the state is stored before the death steps
// run, a second Die cannot drop coins or report the death again.
void EnemyBase::setEnemyState(EnemyStates state) {
    if (isNotAlive()) return;
    enemyState = state;
    if (enemyAnimCtl) enemyAnimCtl->setEnemyState(state);
    if (state != EnemyStates::Die) return;

    EnemyBattle& battle = EnemyBattle::current();
    // Coin roll, at the death position.
    if (enemyCfg && enemyCfg->CoinRate > platform::Random::range(0.f, 1.f)) {
        // Missing entries are tolerated: an empty range gives 0 to 0, and a single entry 3 gives 3
        // to 3.
        const auto& range = enemyCfg->CoinRange;
        const int lo = range.empty() ? 0 : range[0];
        const int hi = range.size() < 2 ? lo : range[1];
        battle.CreateCoin(transform().position(), platform::Random::range(lo, hi));
    }
    setAgentEnabled(false);
    if (bodyCollider) bodyCollider->setEnabled(false);
    platform::Audio::play(SoundConst::EnemyDie);
    // The battle is told before RecycleEnemy, which moves the enemy to the origin, so the place of
    // death can still be read here.
    battle.handleEnemyDie(*this);
    RecycleEnemy();
}

void EnemyBase::RecycleEnemy() {
    transform().setPosition(Vec3{0.f});
    setEnemyState(EnemyStates::Pool);
    setAgentEnabled(false);
    GameObjectPool::Instance().RecycleObj(object());
}

int EnemyBase::kindNumber() const {
    // Keeps the last two digits of the id, so rows 103 and 203 both give kind 3; without a row the
    // kind is 0.
    return enemyCfg ? enemyCfg->ID % 100 : 0;
}

void EnemyBase::beAttacked(float damage_, SkillEffectType eff, std::span<const EffParam> effParameList) {
    if (shieldUp() && !isNotAlive()) {
        // The bubble takes the hit whole.
        sendDamageText(0.f);
        return;
    }
    // Sent before the alive check, so a hit on a dead enemy still shows its number but changes
    // nothing else.
    sendDamageText(damage_);
    if (isNotAlive()) return;
    HitFlash::flash(object());
    nowHp -= damage_;
    if (nowHp <= 0.f) {
        setEnemyState(EnemyStates::Die);
        // A killing blow leaves before the hit sound and the effects, as the object has already
        // gone back to the pool.
        return;
    }
    platform::Audio::play(SoundConst::EnemyHit);
    switch (eff) {
        case SkillEffectType::Dizziness:
            // The stun is set, not added: a second hit with 0.4 seconds left brings it back to 1
            // second. The path is dropped because the agent would otherwise walk on while doUpdate
            // is skipped.
            lastDizzTimer = kStunSeconds;
            if (navigation) navigation->resetPath();
            break;
        case SkillEffectType::SlowDown:
            setMoveSpeed(kSlowMul, kSlowSeconds);
            break;
        case SkillEffectType::BeatBack: {
            // The first parameter must hold the position the push comes from; an empty list or
            // another type gives null.
            const Vec3* source = effParameList.empty() ? nullptr : std::get_if<Vec3>(&effParameList[0]);
            if (!source) {
                platform::logWarn("BeatBack hit on {} without a source position; no knock-back",
                                  object().name());
                break;
            }
            Vec3 dir = transform().position() - *source;
            dir.y = 0.f;
            const float len = glm::length(dir);
            // A source directly above, below or on the enemy leaves no horizontal direction, so
            // the push becomes zero instead of dividing by zero.
            dir = len > 0.00001f ? dir / len : Vec3{0.f};
            transform().translate(dir * kBeatBackDistance);
            break;
        }
        case SkillEffectType::Empty:
        case SkillEffectType::BeatFly:
            break;
    }
}

void EnemyBase::sendDamageText(float damage_) {
    Vec3 pos = transform().position();
    // A small random offset keeps the numbers of quick successive hits from lying exactly on top
    // of each other.
    pos.x += platform::Random::range(-0.1f, 0.1f);
    pos.z += platform::Random::range(-0.2f, 0.2f);
    ShowDamageTextData data(pos, damageText(damage_), FlyTextType::DamageText);
    EventManager::Instance().SendEvent(this, EventConst::ShowDamageText, data);
}

// The factor replaces the previous one, so two slow-downs of 0.5 stay at 0.5 rather than 0.25. A
// positive time starts a routine that restores full speed, and a pending one is stopped first so
// that the newest hit runs its full time. Zero or negative time sets the factor with no timer.
void EnemyBase::setMoveSpeed(float mul, float continuousTime) {
    moveSpeedMul = mul;
    applySpeed();
    if (continuousTime > 0.f) {
        if (!slowdownCoro.empty()) stopRoutine(slowdownCoro);
        startRoutine(kResumeMoveSpeed, resumeMoveSpeed(continuousTime));
        slowdownCoro = kResumeMoveSpeed;
    }
}

platform::Routine EnemyBase::resumeMoveSpeed(float continuousTime) {
    co_await platform::waitSeconds(continuousTime);
    // Cleared first, so that the next slow-down does not try to stop a routine that has finished.
    slowdownCoro = {};
    setMoveSpeed(1.f, -1.f);
}

void EnemyBase::faceTo(const Vec3& pos) {
    // With the point practically at the enemy's own position there is no direction to look in, so
    // the facing is kept.
    if (platform::sqrMagnitude(pos - transform().position()) > 1e-10f) transform().lookAt(pos);
}

Vec3 EnemyBase::targetPosition() const {
    // Needs a target: targetTransform is not checked here, so callers must do it first, as
    // doUpdate does.
    return targetTransform->transform().position();
}

void EnemyBase::setAgentEnabled(bool on) {
    if (navigation) navigation->setEnabled(on);
}

// Works the speed out from its factors each time instead of scaling the agent's current speed. It
// must run after any factor changes: maxMoveSpeed 4 with a slow-down of 0.5 gives 2, and the Warn
// phase forces 0.
void EnemyBase::applySpeed() {
    if (!navigation) return;
    float speed = maxMoveSpeed * moveSpeedMul;
    if (extraPhase_ == ExtraPhase::Warn) speed = 0.f;  // it stands still while it winds up
    if (dashing()) speed *= kDashSpeedMul;
    navigation->setSpeed(speed);
}

// Created on first use as a child of the enemy and kept for later lives. It can return null when
// the template gives no object or component, so callers check the result.
EliteMark* EnemyBase::mark() {
    if (mark_) return mark_;
    platform::SceneObject* o = platform::Templates::instantiate(EliteMark::kTemplatePath, &transform());
    if (!o) return nullptr;
    o->transform().setLocalPosition(Vec3{0.f});
    mark_ = o->getComponent<EliteMark>();
    if (mark_) mark_->hideAll();
    return mark_;
}

void EnemyBase::tintMeshes(platform::Vec4 tint, float amount) {
    // Original colours are recorded only at the first tint, so an elite that is later enraged is
    // blended from its true colours and not from the gold ones.
    if (tinted_.empty()) {
        std::vector<platform::MeshRenderer*> meshes;
        object().getComponentsInChildren<platform::MeshRenderer>(meshes, true);
        for (platform::MeshRenderer* m : meshes) {
            // The mark's own meshes are left out, so its ring and bar keep their colours.
            if (mark_ && m->object().transform().isChildOf(mark_->transform())) continue;
            tinted_.emplace_back(m, m->material.color);
        }
    }
    for (auto& [m, original] : tinted_) {
        // An amount of 0 keeps the original and 1 gives the full tint: a blue of 1 blended towards
        // 0.2 by 0.45 becomes 0.64. The original alpha is kept.
        const platform::Vec4 c = original + (tint - original) * amount;
        m->material.color = platform::Vec4{c.x, c.y, c.z, original.w};
    }
}

void EnemyBase::clearSpecial() {
    for (auto& [m, original] : tinted_) m->material.color = original;
    tinted_.clear();
    // Zero means that no scale was ever recorded, so an enemy that never was elite keeps its
    // template scale.
    if (baseScale_ > 0.f) transform().setLocalScale(Vec3{baseScale_});
    if (mark_) mark_->hideAll();
    elite_ = false;
    enraged_ = false;
    extra_ = EliteExtra::None;
    extraPhase_ = ExtraPhase::Rest;
}

// Must come after initCfg, which would overwrite the raised health and damage and clear the elite
// flags. Health 150 with hpMul 3 becomes 450, and fullHp follows so that the bar starts full.
void EnemyBase::makeElite(float hpMul, float damageMul, float scale, EliteExtra extra) {
    elite_ = true;
    extra_ = extra;
    extraPhase_ = ExtraPhase::Rest;
    extraClock_ = GameTime::time() + kExtraEvery;
    nowHp *= hpMul;
    fullHp = nowHp;
    damage *= damageMul;
    // Recorded once, before the first scaling, so a reused enemy does not grow with each elite
    // life. Only x is read, which assumes a uniform scale.
    if (baseScale_ <= 0.f) baseScale_ = transform().localScale().x;
    transform().setLocalScale(Vec3{baseScale_ * scale});
    EliteMark* m = mark();
    tintMeshes(platform::Vec4{1.f, 0.78f, 0.2f, 1.f}, 0.45f);
    if (m) {
        if (m->ring) m->ring->setActive(true);
        if (m->bar) m->bar->setActive(true);
        m->setHealth(1.f);
    }
}

void EnemyBase::enrage(float speedMul, float attackCdMul) {
    // Works once per life, since a second call would multiply speed and cooldown again.
    if (enraged_ || isNotAlive()) return;
    enraged_ = true;
    maxMoveSpeed *= speedMul;
    // Counts from the next startAttack on; a cooldown already running keeps its end time.
    attackCd *= attackCdMul;
    applySpeed();
    EliteMark* m = mark();
    tintMeshes(platform::Vec4{1.f, 0.12f, 0.08f, 1.f}, 0.55f);
    if (m && m->rage) m->rage->setActive(true);
}

// Updates the health bar and walks the extra through Rest, Warn and Act and back to Rest.
// extraClock_ holds the game time at which the current phase ends.
void EnemyBase::eliteStep() {
    if (isNotAlive()) return;
    if (mark_) mark_->setHealth(fullHp > 0.f ? nowHp / fullHp : 0.f);
    if (extra_ == EliteExtra::None) return;
    const float now = GameTime::time();
    if (now < extraClock_) {
        // A dash gets a fresh destination on each call, without waiting for navTimer, so that it
        // keeps following a moving target.
        if (dashing() && navigation && targetTransform) navigation->setDestination(targetPosition());
        return;
    }
    switch (extraPhase_) {
        case ExtraPhase::Rest:
            extraPhase_ = ExtraPhase::Warn;
            extraClock_ = now + kExtraWarnSeconds;
            break;
        case ExtraPhase::Warn:
            extraPhase_ = ExtraPhase::Act;
            extraClock_ = now + (extra_ == EliteExtra::Dash ? kDashSeconds : kShieldSeconds);
            break;
        case ExtraPhase::Act:
            extraPhase_ = ExtraPhase::Rest;
            extraClock_ = now + kExtraEvery;
            break;
    }
    // The speed depends on the phase, so it is worked out again after the switch: zero in Warn,
    // raised during a dash, normal afterwards.
    applySpeed();
    if (mark_) {
        if (mark_->telegraph) mark_->telegraph->setActive(extraPhase_ == ExtraPhase::Warn);
        if (mark_->bubble) mark_->bubble->setActive(shieldUp());
    }
}

platform::Vec3 EnemyBase::hitPosition() const {
    return transform().position();
}

void EnemyBase::startAttack(EnemyStates state) {
    if (navigation) navigation->resetPath();
    setEnemyState(state);
    isAttacking = true;
    // The cooldown runs from the start of the attack, not from its end: with attackCd 2, an attack
    // begun at 10 allows the next after 12, provided the clip is over.
    attackTimer = GameTime::time() + attackCd;
}

// Draws a distance between safeDis and attackRange and heads for that point on the enemy's own
// side of the target. With the target at the origin, the enemy at x = 3 and a draw of 8, it goes
// to x = 8.
void EnemyBase::backOffBetween(float safeDis) {
    const float now = GameTime::time();
    // Shares navTimer with the chase, so a retreat can also wait for a recent chase order to run
    // out.
    if (isAttacking || now <= navTimer) return;
    navTimer = now + navRefreshTime + kBackOffExtraWait;
    const Vec3 target = targetPosition();
    const Vec3 away = transform().position() - target;
    const float len = glm::length(away);
    // An enemy standing exactly on the target has no side to retreat to, so its destination
    // becomes the target's own position.
    const Vec3 dir = len > 0.00001f ? away / len : Vec3{0.f};
    const float r = platform::Random::range(safeDis, attackRange);
    if (navigation) navigation->setDestination(target + dir * r);
    setEnemyState(EnemyStates::Move);
}

}  // namespace game
