#pragma once
// Something the character's weapons can hurt: an enemy, as the character's bullets and the
// bomb see it. The bullets find it on the object they touch (getComponent<Hittable>), the
// volley and the blast get it from the battle's queries; neither needs the enemies' headers.
#include "core/SkillTypes.h"
#include "platform/scene/Math.h"

namespace game {

class Hittable {
public:
    virtual ~Hittable() = default;

    // Damage intake with the hit's effect (the floating number, hit points, knock-back...).
    virtual void takeHit(float damage, SkillEffectType eff) = 0;
    // Dying already: the death sequence runs, and a hit does nothing more.
    virtual bool isDying() const = 0;
    // Where a shot at it aims: its position now.
    virtual platform::Vec3 hitPosition() const = 0;
};

}  // namespace game
