#pragma once
// What all enemy kinds share: configuration from the enemy table scaled by the level, the
// state machine mirrored into the model's animation, the throttled chase over the navigation
// mesh, the melee attack (range test, cooldown, a fan of nine rays at the damage moment), the
// damage intake with its floating number and hit effects, the bring-back of stragglers, and
// death (coin roll, report to the battle controller, back to the pool).
//
// Enemies have no frame hook: the battle controller calls doUpdate on every live enemy once per
// frame, in list order. Kinds derive from this class and override its virtual operations.
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/Hittable.h"
#include "enemies/EnemyStates.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {
class MeshRenderer;
class Collider;
class NavAgent;
class SceneObject;
}  // namespace platform

namespace data {
struct EnemyConfigCfg;
}

namespace game {

class EnemyAnimCtl;
class EliteMark;

// The telegraphed extra of an elite: a dash at the player, or a shield that blocks every hit
// while it is up. Each winds up first (EnemyBase::kExtraWarnSeconds) with its warning ring shown.
enum class EliteExtra : int32_t { None = 0, Dash = 1, Shield = 2 };

// One boxed value of a hit's effect parameters; for BeatBack the first is the source position.
using EffParam = std::variant<std::monostate, platform::Vec3, float, int>;

class EnemyBase : public platform::Component, public Hittable {
public:
    // Virtual operations, in slot order (the activation hook, onActivated, comes first).
    // Configures from enemy table row id, scales hit points and damage by the level, starts.
    virtual void initCfg(int id, float hpAdd, float damageAdd);
    // The attack clip has ended.
    virtual void attackAnimEnd();
    // Changes state and mirrors it into the animation; carries out death for Die. Ignored
    // entirely while the enemy is Die or Pool.
    virtual void setEnemyState(EnemyStates state);
    // The damage moment of the attack clip.
    virtual void attackMakeDamage();
    // The wind-up clip has ended.
    virtual void preAttackEnd();
    // The fan of nine rays against the player, spread over angle degrees around the forward axis.
    virtual bool doRay(float angle);
    // Chase or attack; distance is the squared distance to the target.
    virtual void judgeBehavior(float distance);
    // Brings a straggler back in front of the player; distance is squared.
    virtual void judgeResetPos(float distance);
    // The per-frame step, called by the battle controller.
    virtual void doUpdate();

    // Resets to a fresh, moving, collidable enemy.
    void startEnemy();
    // Damage intake: the floating number always, then hit points and the hit's effect.
    void beAttacked(float damage, SkillEffectType eff, std::span<const EffParam> effParameList = {});
    // The character's weapons hit through beAttacked without parameters; dying is state Die.
    void takeHit(float amount, SkillEffectType eff) override { beAttacked(amount, eff); }
    bool isDying() const override { return enemyState == EnemyStates::Die; }
    platform::Vec3 hitPosition() const override;
    // An attack is under way (flag set, or the state is Attack or Attack2).
    bool judgeIsAttacking() const;
    // Destination = the target's current position; state Move.
    void resetNavMove();
    bool isNotAlive() const { return enemyState == EnemyStates::Die || enemyState == EnemyStates::Pool; }
    // Parks the enemy at the origin and returns its object to the pool.
    void RecycleEnemy();
    // The kind of the enemy's table row: id % 100, so a boss counts with its kind; 0 unconfigured.
    int kindNumber() const;

    // Elites and enraged bosses. Both last until the enemy is configured anew (initCfg), which
    // puts size, colour, hit points and speed back to the row's.
    // Makes this (configured) enemy an elite: hit points and damage multiplied, size scaled,
    // tinted, its ring and health bar shown, and its extra every kExtraEvery seconds.
    void makeElite(float hpMul, float damageMul, float scale, EliteExtra extra);
    bool isElite() const { return elite_; }
    EliteExtra eliteExtra() const { return extra_; }
    // Faster on its feet and with its attacks, glowing red.
    void enrage(float speedMul, float attackCdMul);
    bool isEnraged() const { return enraged_; }
    // The elite's extra and bar for this frame; the battle calls it every frame for each elite.
    void eliteStep();
    // The extra's state now.
    bool extraWarning() const { return extraPhase_ == ExtraPhase::Warn; }
    bool shieldUp() const { return extra_ == EliteExtra::Shield && extraPhase_ == ExtraPhase::Act; }
    bool dashing() const { return extra_ == EliteExtra::Dash && extraPhase_ == ExtraPhase::Act; }
    // Hit points when configured (after an elite's raise).
    float fullHp = 0.f;

    static constexpr float kExtraEvery = 5.f;         // seconds from one extra to the next
    static constexpr float kExtraWarnSeconds = 0.8f;  // the wind-up, warning ring shown
    static constexpr float kDashSeconds = 0.5f;
    static constexpr float kDashSpeedMul = 4.f;
    static constexpr float kShieldSeconds = 2.5f;

    // The agent on the enemy's own object (set by the template).
    platform::NavAgent* navigation = nullptr;
    // The animation bridge on the model (found at creation).
    EnemyAnimCtl* enemyAnimCtl = nullptr;
    // What the enemy chases: the object tagged "Player".
    platform::SceneObject* targetTransform = nullptr;
    // The player's role model, whose forward axis is the player's facing.
    platform::SceneObject* targetAnimTransform = nullptr;
    // Minimum seconds between destination refreshes while chasing. [Limit: >= 0]
    float navRefreshTime = 0.1f;
    const data::EnemyConfigCfg* enemyCfg = nullptr;
    EnemyStates enemyState = EnemyStates::Move;
    bool isAttacking = false;
    float moveSpeedMul = 1.f;
    // Name of the pending speed-restore routine; empty when none runs.
    std::string_view slowdownCoro;
    // Stun ("Dizz": dizzy) seconds left; stunned while above 0.
    float lastDizzTimer = -1.f;
    // Game time after which the destination may be refreshed again.
    float navTimer = 0.f;
    // Game time after which the next attack may start.
    float attackTimer = 0.f;
    // Game time before which a straggler whose bring-back found no room ahead of the player
    // does not try again.
    float resetPosRetryTimer = 0.f;
    float maxMoveSpeed = 2.f;
    float attackRange = 1.2f;
    float attackCd = 2.f;
    float damage = 1.f;
    float nowHp = 0.f;

protected:
    // Creation hook: finds the player, its role model and the animation bridge.
    void onCreated() override;
    // Activation hook: nothing in the base.
    void onActivated() override {}

    // The collision volume on the enemy's own object (found at creation).
    platform::Collider* bodyCollider = nullptr;

    // Turns the enemy so that its forward axis points at pos.
    void faceTo(const platform::Vec3& pos);
    platform::Vec3 targetPosition() const;
    void setAgentEnabled(bool on);
    // Starts an attack in state (Attack, Attack2, or the wind-up PreAttack): the path is dropped,
    // the attack flag set, and the next attack allowed attackCd from now. Facing is the caller's.
    void startAttack(EnemyStates state);
    // The ranged kinds' retreat: heads for a random spot between safeDis and attackRange from the
    // target, on the enemy's side of it, and waits a little longer than a chase refresh before
    // picking the next. Does nothing during an attack or before the refresh time.
    void backOffBetween(float safeDis);

private:
    enum class ExtraPhase { Rest, Warn, Act };
    void clearSpecial();
    EliteMark* mark();
    void tintMeshes(platform::Vec4 tint, float amount);
    void applySpeed();

    bool elite_ = false;
    bool enraged_ = false;
    EliteExtra extra_ = EliteExtra::None;
    ExtraPhase extraPhase_ = ExtraPhase::Rest;
    float extraClock_ = 0.f;  // game time at which the extra's next phase begins
    float baseScale_ = 0.f;   // the object's scale before an elite's raise (0: not kept yet)
    EliteMark* mark_ = nullptr;
    std::vector<std::pair<platform::MeshRenderer*, platform::Vec4>> tinted_;

    void setMoveSpeed(float mul, float continuousTime);
    platform::Routine resumeMoveSpeed(float continuousTime);
    void sendDamageText(float damage);
};

}  // namespace game
