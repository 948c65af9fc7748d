/*
 * Forwards scene loads and queries to platform::Scenes, and keeps ins pointing at the controller
 * that started last.
 */
#include "core/SceneController.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"

namespace game {

void SceneController::loadScene(std::string_view sceneName, platform::Scenes::SceneArgs args) {
    platform::Scenes::load(sceneName, std::move(args));
}

bool SceneController::judgeIsNowScene(std::string_view sceneName) const {
    return platform::Scenes::current() == sceneName;
}

void SceneController::onStart() {
    platform::SceneObject::dontDestroyOnLoad(object());
    ins = this;
}

void SceneController::onDestroyed() {
    // If a second controller has started since, ins already points at it, and destroying the older
    // one must not clear it.
    if (ins == this) ins = nullptr;
}

void SanmenTest::onFrame() {
    if (targetTrans && selfTrans) selfTrans->setPosition(targetTrans->position());
}

}  // namespace game
