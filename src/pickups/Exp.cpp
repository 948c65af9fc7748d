/*
 * Flies a gem to its target at a speed that grows with each fixed step and then credits the
 * battle. Activation rearms a pooled gem: trigger on, state CanCollect, start speed restored. From
 * flyToPlayer on, the state is Pool, so onGround reports false before the gem has arrived.
 */
#include "pickups/Exp.h"

#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "core/SoundConst.h"
#include "pickups/PickupBattle.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

namespace game {

void Exp::onCreated() {
    if (!colli) colli = object().getComponent<platform::Collider>();
}

void Exp::onStart() {
    object().setName(NodePoolNameConst::EXP);
}

void Exp::onActivated() {
    if (colli) colli->setEnabled(true);
    isAutoFly = false;
    state = ExpStates::CanCollect;
    moveSpeed = originMoveSpeed;
}

void Exp::onDeactivated() {
    isAutoFly = false;
}

void Exp::flyToPlayer(platform::SceneObject& playerTrans) {
    state = ExpStates::Pool;
    if (colli) colli->setEnabled(false);
    targetTransform = playerTrans.ref();
    isAutoFly = true;
}

void Exp::RecycleObj() {
    stopAllRoutines();
    state = ExpStates::Pool;
    GameObjectPool::Instance().RecycleObj(object());
}

void Exp::onFixedStep() {
    if (!isAutoFly) return;
    platform::SceneObject* target = targetTransform.get();
    if (!target) return;
    platform::Transform& t = transform();
    const platform::Vec3 targetPos = target->transform().position();
    platform::Vec3 d = targetPos - t.position();
    const float len = glm::length(d);
    // A gem lying on the target has no direction; the zero vector avoids dividing by zero.
    d = len > 0.00001f ? d / len : platform::Vec3{0.f};
    t.translate(d * moveSpeed * platform::GameTime::fixedDeltaTime());
    // With the defaults, -8 plus 0.5 a step reaches 0 after 16 steps, which is how long the gem
    // backs off.
    moveSpeed += moveSpeedAdd;
    if (platform::sqrMagnitude(targetPos - t.position()) < kCollectSqrDistance) {
        PickupBattle::current().AddExp(kPowerPoints, this);
        platform::Audio::play(SoundConst::Gem);
        GameObjectPool::Instance().RecycleObj(object());
    }
}

}  // namespace game
