#pragma once
// What an elite or an enraged boss wears: a ring at its feet, a health bar over its head, the
// warning ring of its extra and the bubble of its shield, and the red glow of a boss's rage.
// Made from its template once per enemy object and kept under it; the enemy shows the parts it
// needs (EnemyBase::makeElite, EnemyBase::enrage) and hides them all when it is configured anew.
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

class EliteMark : public platform::Component {
public:
    static constexpr const char* kTemplatePath = "Prefabs/Enemy/EliteMark";

    // Set by the template.
    platform::SceneObject* ring = nullptr;       // the elite's ring at its feet
    platform::SceneObject* bar = nullptr;        // the health bar (track and fill)
    platform::Transform* barFill = nullptr;      // scaled in x from 0 to barWidth
    platform::SceneObject* telegraph = nullptr;  // shown while an extra winds up
    platform::SceneObject* bubble = nullptr;     // shown while the shield is up
    platform::SceneObject* rage = nullptr;       // an enraged boss's red glow
    float barWidth = 1.6f;

    // Everything hidden.
    void hideAll();
    // The bar's fill at share (0 to 1) of the hit points.
    void setHealth(float share);
};

}  // namespace game
