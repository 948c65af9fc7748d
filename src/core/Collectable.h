#pragma once
// Something lying on the battle ground that the character picks up (a gem, a coin). The
// character's pick-up sphere finds it on the object it touches (getComponent<Collectable>) and
// calls it over; an enemy that eats gems gets one from the battle and walks to it.
namespace platform {
class SceneObject;
}

namespace game {

class Collectable {
public:
    virtual ~Collectable() = default;

    // Caught: it stops lying about and flies to playerTrans.
    virtual void flyToPlayer(platform::SceneObject& playerTrans) = 0;
    // Still lying on the ground: neither caught nor taken away.
    virtual bool onGround() const = 0;
    // The object it lies as.
    virtual platform::SceneObject& pickupObject() = 0;
};

}  // namespace game
