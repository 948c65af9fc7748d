#pragma once
// A primitive mesh drawn at its object's transform, with its own material. Alike meshes are
// drawn together in one instanced call, so thousands of enemies, gems and coins cost a few
// draw calls.
#include "platform/fx/Renderable.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshRenderer : public Renderable {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(Shape s, Vec4 color = Vec4{1.f}) : shape(s) { material.color = color; }

    Shape shape = Shape::Box;
    // The mesh's own placement inside its object, so the visual can be sized and lifted
    // without touching the object's children.
    Vec3 offset{0.f};
    Vec3 scale{1.f};
    // A soft dark disc on the ground under the object: it shows where a body or a pickup
    // stands, which reads better from above than lighting alone.
    bool groundShadow = false;
    // Scenery: turns see-through while it stands between the camera and what the main camera
    // follows (the hero is never hidden), fading in and out over a quarter of a second.
    bool fadeWhenCovering = false;
    // Drawn over the whole scene, after it (the hero's bars); these keep their order of creation
    // among themselves and their own depth.
    bool drawOnTop = false;
    // How far the covering fade has gone, 0 (solid) to 1 (see-through); the renderer keeps it.
    float coverFade = 0.f;
};

}  // namespace platform
