#pragma once
// An experience gem lying on the battle ground. Caught by the pick-up sphere or the gem magnet,
// it jumps back a little, then rushes to the character and gives the battle 6 power points.
#include <cstdint>

#include "core/Collectable.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform

namespace game {

enum class ExpStates : int32_t { CanCollect = 0, Pool = 1 };

class Exp : public platform::Component, public Collectable {
public:
    static constexpr int kPowerPoints = 6;
    // Squared distance under which a flying gem is collected (about 0.63 units).
    static constexpr float kCollectSqrDistance = 0.4f;

    // The trigger shape on the "exp" layer (found on the object when none is set).
    platform::Collider* colli = nullptr;
    ExpStates state = ExpStates::CanCollect;
    bool isAutoFly = false;
    float moveSpeed = -8.f;  // units per second along the way to the target; negative is away
    float moveSpeedAdd = 0.5f;
    float originMoveSpeed = -8.f;
    platform::ObjectRef targetTransform;

    void flyToPlayer(platform::SceneObject& playerTrans) override;
    bool onGround() const override { return state == ExpStates::CanCollect; }
    platform::SceneObject& pickupObject() override { return object(); }
    // Taken away (an enemy ate it): routines stop, Pool, back to the object pool.
    void RecycleObj();

protected:
    void onCreated() override;
    void onStart() override;
    void onActivated() override;
    void onDeactivated() override;
    void onFixedStep() override;
};

}  // namespace game
