#pragma once
// The game is played in landscape. While the window is taller than wide (a phone held upright,
// a window dragged narrow) a screen over everything asks to turn the device, and game time
// stands still until the window is landscape again.
#include "platform/scene/Component.h"

namespace platform {
class Label;
class SceneObject;
}  // namespace platform

namespace app {

class PortraitGuard : public platform::Component {
public:
    static constexpr const char* kObjectName = "PortraitGuard";
    // The guard for the whole run (kept across scene loads).
    static PortraitGuard& create();
    bool showing() const { return showing_; }

protected:
    void onFrame() override;

private:
    void build();
    platform::SceneObject* screen_ = nullptr;
    platform::Label* label_ = nullptr;
    bool showing_ = false;
};

}  // namespace app
