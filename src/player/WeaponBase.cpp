/*
 * Flies a pooled bullet in a straight line and spends one of its hits on each enemy it touches.
 * initBullet sets all the state of a flight afresh, since the object is used again, and starts the
 * lifetime timer. The bullet goes back to the pool when its hits are used up or when flyTime ends,
 * whichever comes first.
 */
#include "player/WeaponBase.h"

#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "core/Hittable.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerBattle.h"

namespace game {

namespace {
constexpr const char* kAutoDestroy = "autoDestroy";
constexpr float kMinDirection = 0.00001f;
}  // namespace

void WeaponBase::initBullet(platform::Transform* parent, const platform::Vec3& originPos,
                            const platform::Vec3& direction, float bulletDamage, SkillEffectType skillEffect,
                            int32_t colliCount) {
    auto& t = transform();
    t.setParent(parent, true);
    t.setPosition(originPos);

    const float len = glm::length(direction);
    // A direction too short to normalise becomes zero instead of dividing by almost nothing. Such
    // a bullet has no velocity and keeps its old rotation.
    const platform::Vec3 dir = len > kMinDirection ? direction / len : platform::Vec3{0.f};
    if (!rb) rb = object().getComponent<platform::RigidBody>();
    if (rb) rb->setVelocity(dir * flySpeed);

    if (len > kMinDirection) t.lookAt(originPos + direction);

    damage = bulletDamage;
    sklEff = skillEffect;
    // colliCount is the number of enemies pierced beyond the first: 0 stops at the first enemy, 2
    // allows three hits.
    lastColliCount = colliCount + 1;
    startRoutine(kAutoDestroy, autoDestroy());
}

platform::Routine WeaponBase::autoDestroy() {
    co_await platform::waitSeconds(flyTime);
    GameObjectPool::Instance().RecycleObj(object());
}

void WeaponBase::onTriggerEnter(platform::SceneObject& other) {
    // Only enemies stop a bullet; walls, pickups and the player are passed through.
    if (other.layer() != LayerConst::ENEMY()) return;
    if (lastColliCount <= 0) return;  // already spent within this step

    // A dying enemy takes no damage, yet it still uses up a hit and gets the hit effect below.
    if (auto* enemy = other.getComponent<Hittable>(); enemy && !enemy->isDying())
        enemy->takeHit(getDamage(), sklEff);

    platform::Transform* groupTrans = PlayerBattle::current().gameObjGroup();
    platform::SceneObject* eff = GameObjectPool::Instance().GetObj(NodePoolNameConst::BaseBulletEffect);
    if (!eff && !effPrefab.empty()) {
        eff = platform::Templates::instantiate(effPrefab, groupTrans);
        if (eff) eff->setName(NodePoolNameConst::BaseBulletEffect);
    }
    if (eff) {
        eff->transform().setParent(groupTrans, true);
        eff->transform().setPosition(transform().position() + platform::kUp);
        eff->transform().lookAt(other.transform().position());
    }

    lastColliCount -= 1;
    if (lastColliCount <= 0) {
        // The lifetime timer is stopped before the object is returned; otherwise it could recycle
        // the bullet a second time, perhaps in the middle of its next flight.
        stopAllRoutines();
        GameObjectPool::Instance().RecycleObj(object());
    }
}

}  // namespace game
