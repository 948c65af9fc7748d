#pragma once
// What the home screens ask of the persistent services: a toast and a scene switch. Both go
// through GlobalController::ins and SceneController::ins; a scene started on its own for
// development may run before they exist, so the fallbacks keep the screens working.
#include <string_view>

#include "platform/scene/Scenes.h"

namespace game::HomeActions {

// Shows the message as a toast (without the toast service: a log line).
void toast(std::string_view text);
// Loads the named scene through the scene switcher (without it: directly).
void loadScene(std::string_view sceneName, platform::Scenes::SceneArgs args = {});

}  // namespace game::HomeActions
