/*
 * Runs a straight-flying enemy bullet from pool to pool. The launch takes a bullet from the named
 * pool, aims it at where the target stands at that moment and starts its flight timer. The flight
 * ends at the first contact with the player layer or when the timer runs out, and both ways
 * recycle the object.
 */
#include "enemies/StraightEnemyBullet.h"

#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "core/SoundConst.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyBattle.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"

namespace game {

namespace {
constexpr std::string_view kAutoDestroy = "autoDestroy";
}

void StraightEnemyBullet::fire(EnemyBase& shooter, std::string_view poolName,
                               const std::string& templatePath) {
    platform::SceneObject* obj = GameObjectPool::Instance().GetOrCreate(poolName, templatePath);
    if (!obj) return;
    platform::Audio::play(SoundConst::EnemyShot);
    auto* bullet = obj->getComponent<StraightEnemyBullet>();
    if (!bullet) {
        platform::logError("the bullet template {} has no enemy bullet", templatePath);
        return;
    }
    // Set on every launch, because a reused bullet still holds its previous shooter's kind.
    bullet->sourceKind = shooter.kindNumber();
    const platform::Vec3 origin = shooter.transform().position();
    const platform::SceneObject* target = shooter.targetTransform;
    const platform::Vec3 aim =
        target ? target->transform().position() - origin : shooter.transform().forward();
    bullet->initBullet(origin, aim, shooter.damage);
}

void StraightEnemyBullet::onStart() {
    platform::checkSceneRefs(*this, "StraightEnemyBullet", {SCENE_REF(rb), SCENE_REF(effPrefab)});
}

void StraightEnemyBullet::initBullet(const platform::Vec3& originPos, const platform::Vec3& direction,
                                     float bulletDamage) {
    if (platform::Transform* group = EnemyBattle::current().gameObjGroup()) transform().setParent(group);
    transform().setPosition(originPos);
    // The aim (3, 0, 4) has length 5 and gives (0.6, 0, 0.8), so distance to the target does not
    // change the speed. A near-zero aim would divide by zero; it gets zero velocity and keeps its
    // rotation instead.
    const float len = glm::length(direction);
    const platform::Vec3 dir = len > 0.00001f ? direction / len : platform::Vec3{0.f};
    rb->setVelocity(dir * flySpeed);
    if (len > 0.00001f) transform().lookAt(originPos + direction);
    damage = bulletDamage;
    startRoutine(kAutoDestroy, autoDestroy());
}

platform::Routine StraightEnemyBullet::autoDestroy() {
    co_await platform::waitSeconds(flyTime);
    GameObjectPool::Instance().RecycleObj(object());
}

void StraightEnemyBullet::onTriggerEnter(platform::SceneObject& other) {
    if (other.layer() != LayerConst::PLAYER()) return;
    EnemyBattle& battle = EnemyBattle::current();
    if (battle.playerAlive()) battle.hitPlayer(damage, SkillEffectType::Empty, sourceKind);

    if (platform::SceneObject* eff =
            GameObjectPool::Instance().GetOrCreate(effectPoolName_, effPrefab, battle.gameObjGroup())) {
        eff->transform().setPosition(transform().position());
        // With both positions practically equal there is no direction to look in, so the effect
        // keeps its rotation.
        if (platform::sqrMagnitude(other.transform().position() - transform().position()) > 1e-10f)
            eff->transform().lookAt(other.transform().position());
    }
    // Ends the pending flight timer first; otherwise it could recycle this object again after the
    // pool has handed it out for another shot.
    stopAllRoutines();
    GameObjectPool::Instance().RecycleObj(object());
}

}  // namespace game
