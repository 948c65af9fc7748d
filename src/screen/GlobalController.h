#pragma once
// The toast service and the main canvas of the current scene: lives in the first scene,
// survives scene changes, and publishes itself in GlobalController::ins when it starts.
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace platform {
class UiRect;
}

namespace game {

// What a toast template carries: the floating label that shows a text over the screen, floats
// up and returns itself to the pool under NodePoolNameConst::FLY_LABEL.
class ToastLabel : public platform::Component {
public:
    virtual void initText(std::string_view text) = 0;
};

class GlobalController : public platform::Component {
public:
    // The running instance; null until it has started.
    static inline GlobalController* ins = nullptr;

    // The rectangle of the canvas tagged "MainCanvas" in the current scene, searched once per
    // scene and cached; nullptr when the scene has none.
    platform::UiRect* getCanvasRT();
    // The object of that canvas (an empty reference when the scene has none): tells one scene's
    // canvas from the next.
    platform::ObjectRef canvasRef();
    // Shows a short message over the screen with a label from the pool (or a new copy of the
    // toast template).
    void showToast(std::string_view str);

protected:
    void onStart() override;
    void onDestroyed() override;

private:
    // Empty until first asked for; goes stale with its scene.
    platform::ObjectRef canvasObject;
    platform::UiRect* caRT = nullptr;
};

}  // namespace game
