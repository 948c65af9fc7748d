#pragma once
// A short white flash of everything drawn on an object, so that a player sees which enemy a
// hit landed on. It lifts the meshes' emissive colour for a moment and then puts back what
// was there; a hit during a flash only lengthens it. Only the flashes in progress are looked
// at each frame (by the engine system `install` adds), so a crowd that is not being hit costs
// nothing per frame.
#include <cstddef>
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
    HitFlash() = default;
    ~HitFlash() override;

    // Game seconds a flash lasts. [Limit: > 0]
    float flashSeconds = 0.08f;
    platform::Vec3 flashEmissive{0.85f, 0.85f, 0.85f};

    // The engine system that ends the flashes whose time is up, once a frame before the
    // drawing (the engine set-up installs it, with the other facilities).
    static void install();
    // Ends every flash whose time is up (what the system runs).
    static void fadeDue();

    // Flashes target. The enemy templates carry the component; anything else gets one on its
    // first hit. An object out of play does not flash.
    static void flash(platform::SceneObject& target);
    void flash();
    bool flashing() const { return !saved_.empty(); }

protected:
    void onCreated() override;
    void onDeactivated() override;

private:
    void restore();
    void leaveFlashing();

    std::vector<platform::MeshRenderer*> found_;
    std::vector<std::pair<platform::MeshRenderer*, platform::Vec3>> saved_;
    float until_ = 0.f;
    // Place in the list of flashes in progress, or none.
    static constexpr std::size_t kNotFlashing = static_cast<std::size_t>(-1);
    std::size_t flashingIndex_ = kNotFlashing;
};

}  // namespace game
