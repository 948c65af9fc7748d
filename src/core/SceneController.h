#pragma once
// The scene switcher: lives in the first scene, survives scene changes, and publishes itself
// in SceneController::ins when it starts.
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Scenes.h"

namespace game {

class SceneController : public platform::Component {
public:
    // The running instance; null until it has started.
    static inline SceneController* ins = nullptr;

    // Replaces the current scene by the named one (at the end of the frame), handing it args.
    void loadScene(std::string_view sceneName, platform::Scenes::SceneArgs args = {});
    // True when the active scene is named exactly sceneName (case counts).
    bool judgeIsNowScene(std::string_view sceneName) const;

protected:
    void onStart() override;
    void onDestroyed() override;
};

// A position follower (the design's name; no test): keeps selfTrans at the world position of
// targetTrans every frame; rotation and scale are left alone. Both are set by the scene and live
// with it.
class SanmenTest : public platform::Component {
public:
    platform::Transform* targetTrans = nullptr;
    platform::Transform* selfTrans = nullptr;

protected:
    void onFrame() override;
};

}  // namespace game
