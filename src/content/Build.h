#pragma once
// Small helpers for building templates out of primitive meshes.
#include <string_view>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace content {

// A child object at a local position and turn (degrees).
platform::SceneObject& child(platform::SceneObject& parent, std::string_view name,
                             platform::Vec3 localPos = platform::Vec3{0.f},
                             platform::Vec3 localEuler = platform::Vec3{0.f});

// A mesh on o, sized and placed inside it, with an optional glow.
platform::MeshRenderer& mesh(platform::SceneObject& o, platform::Shape shape, platform::Vec4 color,
                             platform::Vec3 scale, platform::Vec3 offset = platform::Vec3{0.f},
                             platform::Vec3 emissive = platform::Vec3{0.f});

// The main camera, following target from above at the game's angle.
platform::SceneObject& followCamera(platform::SceneObject& target);

}  // namespace content
