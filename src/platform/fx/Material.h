#pragma once
// The look of a drawn object: a colour (alpha below 1 draws it see-through) and an emissive
// colour that is added after lighting, so that glowing things (bullets, gems) stay bright in
// the shade and in the fog. Each renderable owns its own copy, so objects made from the same
// template can be tinted one by one.
#include "platform/scene/Math.h"

namespace platform {

struct Material {
    Vec4 color{1.f, 1.f, 1.f, 1.f};
    Vec3 emissive{0.f, 0.f, 0.f};
    // Unlit materials ignore the light and the fog (markers, effects).
    bool unlit = false;
};

}  // namespace platform
