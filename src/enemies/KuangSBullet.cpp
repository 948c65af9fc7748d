/*
 * Flies one pooled shell from launch to recycling. initBullet sets its velocity and state, then
 * each fixed step checks its height: the first time below the floor height it bounces, the next
 * time it explodes. Touching the player ends the flight early. Both endings show the effect before
 * recycling, because the effect is placed at the shell's position.
 */
#include "enemies/KuangSBullet.h"

#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "enemies/EnemyBattle.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"

namespace game {

using platform::Vec3;

namespace {
constexpr float kFloorHeight = 0.3f;
constexpr float kBlastSqrRadius = 0.7f;  // about 0.84 units
constexpr float kScatter = 0.1f;
constexpr float kSpeedScatter = 1.f;
constexpr float kMinLength = 0.00001f;
}  // namespace

void KuangSBullet::onCreated() {
    if (!rb) rb = object().getComponent<platform::RigidBody>();
}

void KuangSBullet::onStart() {
    platform::checkSceneRefs(*this, "KuangSBullet", {SCENE_REF(rb), SCENE_REF(effPrefab)});
}

void KuangSBullet::initBullet(const Vec3& originPos, const Vec3& originRotation, const Vec3& direction,
                              float bulletDamage) {
    auto& t = transform();
    t.setParent(EnemyBattle::current().gameObjGroup(), true);
    t.setPosition(originPos);

    // Each shell of a volley scatters on its own: direction first (x, y, z), then speed.
    Vec3 dir = originRotation;
    // Scatter is added before normalising, so it bends the direction without changing the speed:
    // 0.1 sideways on a forward of length 1 turns it by about 6 degrees.
    dir.x += platform::Random::range(-kScatter, kScatter);
    dir.y += platform::Random::range(-kScatter, kScatter);
    dir.z += platform::Random::range(-kScatter, kScatter);
    const float len = glm::length(dir);
    // A direction of almost no length would divide by zero; such a shell starts with no velocity.
    dir = len > kMinLength ? dir / len : Vec3{0.f};
    const float speed = flySpeed1 + platform::Random::range(-kSpeedScatter, kSpeedScatter);
    rb->setVelocity(dir * speed);

    // Facing follows the aim, not the scattered flight, and stays as it was when the aim has no
    // length.
    if (glm::length(direction) > kMinLength) t.lookAt(originPos + direction);

    damage = bulletDamage;
    // A reused shell may still be in state 2 from its last flight and would then explode without
    // bouncing.
    bulletState = 1;
}

void KuangSBullet::onFixedStep() {
    if (transform().position().y >= kFloorHeight) return;
    if (bulletState == 1) {
        const Vec3 v = rb->velocity();
        // Flips the fall and damps all three axes: at rate 0.6, (5, -10, 0) becomes (3, 6, 0).
        rb->setVelocity(Vec3{v.x, -v.y, v.z} * flySpeedRate);
        bulletState = 2;
        return;
    }
    explode();
}

void KuangSBullet::explode() {
    showEffect();
    EnemyBattle& battle = EnemyBattle::current();
    // Compares squared distances: a player 0.8 away gives 0.64 and is hurt, one 0.9 away gives
    // 0.81 and is not.
    if (battle.playerAlive() &&
        platform::sqrMagnitude(battle.playerPosition() - transform().position()) < kBlastSqrRadius) {
        battle.hitPlayer(damage, SkillEffectType::Empty, sourceKind);
    }
    recycle();
}

void KuangSBullet::onTriggerEnter(platform::SceneObject& other) {
    // A shell already spent within this step touches nothing more.
    if (!object().activeInHierarchy()) return;
    if (other.layer() != LayerConst::PLAYER()) return;
    EnemyBattle& battle = EnemyBattle::current();
    if (battle.playerAlive()) battle.hitPlayer(damage, SkillEffectType::Empty, sourceKind);
    if (platform::SceneObject* eff = showEffect()) {
        const Vec3 at = other.transform().position();
        // Looking at its own position would give the effect no direction, so it then keeps its
        // rotation.
        if (platform::sqrMagnitude(at - eff->transform().position()) > 1e-10f) eff->transform().lookAt(at);
    }
    recycle();
}

platform::SceneObject* KuangSBullet::showEffect() {
    platform::Transform* group = EnemyBattle::current().gameObjGroup();
    platform::SceneObject* eff =
        GameObjectPool::Instance().GetOrCreate(NodePoolNameConst::Enemy_3_Bullet_Eff, effPrefab, group);
    if (eff) eff->transform().setPosition(transform().position());
    return eff;
}

void KuangSBullet::recycle() {
    GameObjectPool::Instance().RecycleObj(object());
}

}  // namespace game
