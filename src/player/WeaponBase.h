#pragma once
// The character's bullet: a pooled object that flies straight at a fixed speed, damages the
// enemies it touches, may pass through some of them, leaves a hit effect at each contact, and
// returns to the pool after its last allowed hit or when its flight time runs out.
#include <cstdint>
#include <string>

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {
class SceneObject;
class Transform;
class RigidBody;
}  // namespace platform

namespace game {

enum class SkillEffectType : int32_t;

class WeaponBase : public platform::Component {
public:
    // Launches the bullet; it may make colliCount + 1 enemy contacts in all.
    void initBullet(platform::Transform* parent, const platform::Vec3& originPos,
                    const platform::Vec3& direction, float bulletDamage, SkillEffectType skillEffect,
                    int32_t colliCount);

    platform::RigidBody* rb = nullptr;
    float flySpeed = 10.f;  // units per second
    // Template path of the hit effect, built when the pool "BaseBulletEffect" is empty.
    std::string effPrefab;
    float flyTime = 1.2f;  // seconds before the bullet returns to the pool
    int32_t lastColliCount = 1;
    float damage = 0.f;
    SkillEffectType sklEff{};

protected:
    void onTriggerEnter(platform::SceneObject& other) override;

private:
    platform::Routine autoDestroy();
    float getDamage() const { return damage; }
};

}  // namespace game
