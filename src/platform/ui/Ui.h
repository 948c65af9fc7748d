#pragma once
// The retained screen UI: install it into the engine frame, build elements, find canvases.
// Each frame the UI lays out every live canvas (fitted labels, layout groups, rectangles) in
// the camera phase, draws through the renderer's overlay, and answers pointer presses before
// the joystick does: a press on a button or toggle clicks it on release over it; a press on
// any other element that takes presses is swallowed; a press on nothing goes on.
#include <functional>
#include <string_view>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/WorldText.h"

namespace platform {

class SceneObject;
class Transform;

class UiSystem {
public:
    // Adds the layout pass, the pointer handler and the drawing; loads the font when a window
    // is open. Call after Render::install() and after every Engine::reset().
    static void install();

    // Runs the layout pass now.
    static void layoutNow();
    // The element drawn topmost at a screen point that takes presses, or nullptr.
    static SceneObject* hitTest(Vec2 screenPixels);
    // The pointer handler (public for tests that feed events straight in).
    static bool handlePointer(const PointerEvent& event);

    // The persistent top layer (toasts): a screen canvas above all others that survives
    // scene changes. Made on first use.
    static UiRect& topLayer();

    // Builders: an object with a UiRect (and the named part) under parent.
    static Canvas& makeCanvas(std::string_view name, CanvasMode mode = CanvasMode::Screen, int sortOrder = 0);
    static UiRect& makeRect(std::string_view name, Transform& parent, Vec2 size = Vec2{100.f});
    static Image& makeImage(std::string_view name, Transform& parent, Vec4 color, Vec2 size = Vec2{100.f});
    static Label& makeLabel(std::string_view name, Transform& parent, std::string_view text, float fontSize,
                            Vec2 size = Vec2{200.f, 40.f});
    static Button& makeButton(std::string_view name, Transform& parent, std::string_view caption, Vec2 size,
                              std::function<void()> onClick);
    static Toggle& makeToggle(std::string_view name, Transform& parent, Vec2 size, bool on,
                              std::function<void(bool)> onChange);

private:
    static void layout();
    static void draw();
};

}  // namespace platform
