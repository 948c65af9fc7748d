#pragma once
// A short white flash of everything drawn on an object, so that a player sees which enemy a
// hit landed on. It lifts the meshes' emissive colour for a moment and then puts back what
// was there; a hit during a flash only lengthens it.
#include <utility>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class MeshRenderer;
class SceneObject;
}  // namespace platform

namespace game {

class HitFlash : public platform::Component {
public:
    // Game seconds a flash lasts. [Limit: > 0]
    float flashSeconds = 0.08f;
    platform::Vec3 flashEmissive{0.85f, 0.85f, 0.85f};

    // Flashes target. The enemy templates carry the component; anything else gets one on its
    // first hit.
    static void flash(platform::SceneObject& target);
    void flash();
    bool flashing() const { return !saved_.empty(); }

protected:
    void onCreated() override;
    void onFrame() override;
    void onDeactivated() override;

private:
    void restore();

    std::vector<platform::MeshRenderer*> found_;
    std::vector<std::pair<platform::MeshRenderer*, platform::Vec3>> saved_;
    float until_ = 0.f;
};

}  // namespace game
