#pragma once
// A coin drop lying on the battle ground. Caught by the pick-up sphere, it backs off, then
// closes in by a growing share of the remaining way and pays its coins into the battle.
#include <cstdint>

#include "core/Collectable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/ObjectRef.h"

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform

namespace game {

class Coin : public platform::Component, public Collectable {
public:
    static constexpr float kCollectSqrDistance = 0.4f;
    static constexpr int kVibrateMs = 10;

    platform::Collider* colli = nullptr;  // on the "coin" layer
    int32_t coinCount = 0;
    bool isAutoFly = false;
    float moveRate = -1.f;  // share factor of the flight; reset to originMoveRate when placed
    float moveRateAdd = 0.03f;
    float originMoveRate = -0.2f;
    platform::ObjectRef targetTransform;

    // Places and arms the coin under the battle's object group.
    void initCoinCount(const platform::Vec3& pos, int32_t count);
    void flyToPlayer(platform::SceneObject& playerTrans) override;
    // Not flying to the character yet.
    bool onGround() const override { return !isAutoFly; }
    platform::SceneObject& pickupObject() override { return object(); }
    void RecycleObj();

protected:
    void onCreated() override;
    void onStart() override;
    void onDeactivated() override;
    void onFixedStep() override;
};

}  // namespace game
