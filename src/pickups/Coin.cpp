/*
 * Moves a dropped coin from the ground into the battle's count in fixed steps. initCoinCount must
 * run for each drop, since it resets the flight rate and turns the trigger back on. flyToPlayer
 * then hands control to onFixedStep, which pays the battle and returns the object to the pool.
 */
#include "pickups/Coin.h"

#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "core/GameUtils.h"
#include "core/SoundConst.h"
#include "pickups/PickupBattle.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneObject.h"

namespace game {

void Coin::onCreated() {
    if (!colli) colli = object().getComponent<platform::Collider>();
}

void Coin::onStart() {
    object().setName(NodePoolNameConst::Coin);
}

void Coin::onDeactivated() {
    isAutoFly = false;
}

void Coin::initCoinCount(const platform::Vec3& pos, int32_t count) {
    coinCount = count;
    if (platform::Transform* group = PickupBattle::current().gameObjGroup())
        transform().setParent(group, true);
    transform().setPosition(pos);
    object().setActive(true);
    if (colli) colli->setEnabled(true);
    isAutoFly = false;
    moveRate = originMoveRate;
}

void Coin::flyToPlayer(platform::SceneObject& playerTrans) {
    stopAllRoutines();
    if (colli) colli->setEnabled(false);
    targetTransform = playerTrans.ref();
    isAutoFly = true;
}

void Coin::RecycleObj() {
    GameObjectPool::Instance().RecycleObj(object());
}

void Coin::onFixedStep() {
    if (!isAutoFly) return;
    platform::SceneObject* target = targetTransform.get();
    if (!target) return;
    platform::Transform& t = transform();
    const platform::Vec3 targetPos = target->transform().position();
    // The step is half of moveRate times the gap: the default -0.2 retreats by 10% of it. Adding
    // 0.03 a step, the rate turns positive on the eighth step, so seven steps back away first.
    t.translate(moveRate * 0.5f * (targetPos - t.position()));
    moveRate += moveRateAdd;
    if (platform::sqrMagnitude(targetPos - t.position()) < kCollectSqrDistance) {
        PickupBattle::current().AddCoin(coinCount, this);
        platform::Audio::play(SoundConst::Coin);
        GameObjectPool::Instance().RecycleObj(object());
        GameUtils::Vibrate(kVibrateMs);
    }
}

}  // namespace game
