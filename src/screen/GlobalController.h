#pragma once
// The toast service and the main canvas of the current scene: lives in the first scene,
// survives scene changes, and publishes itself in GlobalController::ins when it starts. It also
// tells the player, in a toast, when the save is not being kept (the browser's storage failing,
// full or missing): at each change, and again in each new scene while the save is not kept.
#include <string_view>

#include "platform/files/Files.h"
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
    // Shows a short message over the screen with a label from the pool (or a new copy of the
    // toast template).
    void showToast(std::string_view str);

protected:
    void onStart() override;
    void onDestroyed() override;
    void onFrame() override;

private:
    void tellKeptState();

    platform::Files::KeptState toldKept = platform::Files::KeptState::Kept;
    // The canvas the last notice was shown on: a new scene's canvas hears it again.
    platform::ObjectRef toldOnCanvas;
    bool toldSetAside = false;

    // Empty until first asked for; goes stale with its scene.
    platform::ObjectRef canvasObject;
    platform::UiRect* caRT = nullptr;
};

}  // namespace game
