#pragma once
// The root of a UI tree. A screen canvas covers the screen and scales its units so that its
// reference resolution fits (matching the height by default); a world canvas hangs at its
// object's position in the 3D world (overhead bars) and keeps a constant size on screen.
// The scene's main interface canvas carries the tag "MainCanvas".
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/UiRect.h"

namespace platform {

enum class CanvasMode { Screen, World };

class Canvas : public Component {
public:
    CanvasMode mode = CanvasMode::Screen;
    Vec2 referenceResolution{1280.f, 720.f};
    // 0 scales by the width, 1 by the height, between blends the two. [Limit: 0..1]
    float matchWidthOrHeight = 1.f;
    // Higher orders draw on top and take pointer presses first.
    int sortOrder = 0;
    // False lets presses pass through to what lies under the canvas.
    bool interactable = true;
    // World canvases: offset from the object's position, in world units.
    Vec3 worldOffset{0.f};

    ~Canvas() override;

    // Pixels per canvas unit on the current screen.
    float scaleFactor() const;
    // The rectangle of the canvas (the UiRect on its object; added if missing).
    UiRect& rect();

    // Live canvases ordered by sort order, then by when they became live.
    static const std::vector<Canvas*>& live();
    // The canvas of the active object tagged "MainCanvas", or nullptr.
    static Canvas* main();
    static constexpr const char* kMainTag = "MainCanvas";

    // Whether the last layout pass could place the canvas (a world canvas behind the camera
    // is not drawn).
    bool visible() const { return visible_; }

protected:
    void onActivated() override;
    void onDeactivated() override;

private:
    friend class UiSystem;
    bool visible_ = true;
    long liveSerial_ = 0;
};

}  // namespace platform
