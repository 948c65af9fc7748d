/*
 * Forwards toasts and scene changes to their controllers when those exist; without them a toast
 * becomes a log warning and a scene is loaded directly through the platform.
 */
#include "ui/home/HomeActions.h"

#include <utility>

#include "core/SceneController.h"
#include "platform/log/Log.h"
#include "platform/scene/Scenes.h"
#include "screen/GlobalController.h"

namespace game::HomeActions {

void toast(std::string_view text) {
    if (GlobalController::ins) {
        GlobalController::ins->showToast(text);
        return;
    }
    platform::logWarn("toast without the toast service: {}", text);
}

void loadScene(std::string_view sceneName, platform::Scenes::SceneArgs args) {
    if (SceneController::ins) {
        SceneController::ins->loadScene(sceneName, std::move(args));
        return;
    }
    platform::Scenes::load(sceneName, std::move(args));
}

}  // namespace game::HomeActions
