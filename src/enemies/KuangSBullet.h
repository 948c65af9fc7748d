#pragma once
// The miner's shell ("Kuang", 矿: mine, marks the miner's things): launched along the muzzle with a little
// scatter, it falls under gravity, bounces once off the floor and explodes at its second floor contact,
// hurting a player within about 0.84 units; touching the player in either flight hurts at once and ends it.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {
class RigidBody;
}

namespace game {

class KuangSBullet : public platform::Component {
public:
    // Launch from originPos along originRotation (scattered by up to 0.1 per axis, at
    // flySpeed1 +- 1), turned to face along direction (the aim, miner to player).
    void initBullet(const platform::Vec3& originPos, const platform::Vec3& originRotation,
                    const platform::Vec3& direction, float bulletDamage);

    // Moves the shell (set by the template); expected to fall under gravity.
    platform::RigidBody* rb = nullptr;
    // Template path of the hit and explosion effect.
    std::string effPrefab;
    float flySpeed1 = 10.f;
    float flySpeedRate = 0.6f;
    float damage = 0.f;
    // 1 = first flight, 2 = after the bounce.
    int bulletState = 1;
    // The kind number of the miner that fired it, for the battle's tally of who hurt the player.
    int sourceKind = 0;

protected:
    void onCreated() override;
    void onStart() override;
    void onFixedStep() override;
    void onTriggerEnter(platform::SceneObject& other) override;

private:
    void explode();
    platform::SceneObject* showEffect();
    void recycle();
};

}  // namespace game
