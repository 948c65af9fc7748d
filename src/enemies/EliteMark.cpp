#include "enemies/EliteMark.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace game {

void EliteMark::hideAll() {
    for (platform::SceneObject* part : {ring, bar, telegraph, bubble, rage})
        if (part && part->activeSelf()) part->setActive(false);
}

void EliteMark::setHealth(float share) {
    // The bar faces the camera whichever way the enemy turns.
    if (bar && bar->activeSelf()) bar->transform().setRotation(platform::Quat{1.f, 0.f, 0.f, 0.f});
    if (!barFill) return;
    const float s = std::clamp(share, 0.f, 1.f);
    platform::Vec3 scale = barFill->localScale();
    scale.x = std::max(s * barWidth, 0.0001f);
    barFill->setLocalScale(scale);
    // The fill grows from the bar's left end.
    platform::Vec3 pos = barFill->localPosition();
    pos.x = (s - 1.f) * barWidth * 0.5f;
    barFill->setLocalPosition(pos);
}

}  // namespace game
