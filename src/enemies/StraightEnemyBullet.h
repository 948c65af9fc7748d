#pragma once
// What the thief's and the ninja's bullets share: launched straight at the player, they fly for
// flyTime seconds and vanish, or hit the player once, show their hit effect and vanish. The two
// differ only in the pool name of their hit effect.
#include <string>
#include <string_view>

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {
class RigidBody;
}

namespace game {

class EnemyBase;

class StraightEnemyBullet : public platform::Component {
public:
    // The shot of a shooter: a bullet taken from the pool under poolName or made from
    // templatePath, launched from the shooter at the player with the shooter's damage.
    static void fire(EnemyBase& shooter, std::string_view poolName, const std::string& templatePath);

    // Launch from originPos along direction (need not be normalised; a zero one stands still).
    void initBullet(const platform::Vec3& originPos, const platform::Vec3& direction, float bulletDamage);

    platform::RigidBody* rb = nullptr;  // moves the bullet (set by the template)
    std::string effPrefab;              // template path of the hit effect
    float flyTime = 3.f;                // [Limit: >= 0]
    float flySpeed = 6.f;
    float damage = 0.f;
    // Kind number of the enemy that fired it, so the hurt is counted for that kind.
    int sourceKind = 0;

protected:
    explicit StraightEnemyBullet(std::string_view effectPoolName) : effectPoolName_(effectPoolName) {}
    void onStart() override;
    void onTriggerEnter(platform::SceneObject& other) override;

private:
    platform::Routine autoDestroy();
    std::string_view effectPoolName_;
};

}  // namespace game
