#pragma once
// The sound and display settings window, opened from a button of the settings panel.
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace content {

// Builds the (hidden) sound and display window over `overlay`, the settings panel's full-screen
// shade, with the button under the settings window that opens it. Returns the window's object.
platform::SceneObject& buildFeelSettings(platform::Transform& overlay);

}  // namespace content
