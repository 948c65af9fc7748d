#pragma once
// A rectangle of the screen UI, placed in its parent's rectangle by anchors, pivot, position
// and size. Units are canvas units with y up. The anchored position is the object's local
// position (x, y), so the tweens that move objects move UI elements too; the local scale
// scales the rectangle and its children around the pivot.
//
// Anchors are shares of the parent rectangle (0, 0 bottom left, 1, 1 top right). With both
// anchors at one point the size is sizeDelta; with anchors apart the rectangle stretches and
// sizeDelta is added to the anchored span.
#include "platform/scene/Component.h"

namespace platform {

struct UiBox {
    Vec2 min{0.f};
    Vec2 max{0.f};
    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// How a canvas maps its units to the screen: pixel position of canvas point (0, 0) and
// pixels per canvas unit (y flips: canvas y is up, screen y is down).
struct CanvasMap {
    Vec2 originPixels{0.f};
    float pixelsPerUnit = 1.f;
    Vec2 toScreen(Vec2 c) const {
        return Vec2{originPixels.x + c.x * pixelsPerUnit, originPixels.y - c.y * pixelsPerUnit};
    }
    Vec2 toCanvas(Vec2 s) const {
        return Vec2{(s.x - originPixels.x) / pixelsPerUnit, (originPixels.y - s.y) / pixelsPerUnit};
    }
};

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 sizeDelta{100.f};

    // Anchored position: the local position's x and y.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

    // The size the rectangle has (as of the last layout); setSize makes it so by sizeDelta.
    Vec2 size() const;
    void setSize(Vec2 size);
    // Anchors and pivot together, as presets do: (0.5, 0.5) centre, (0, 1) top left ...
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Both anchors at one point of the parent with a fixed size (what layout groups do).
    void anchorAt(Vec2 point, Vec2 size) {
        anchorMin = anchorMax = point;
        parentSpan_ = Vec2{0.f};
        sizeDelta = size;
    }
    void stretchToParent() {
        anchorMin = Vec2{0.f};
        anchorMax = Vec2{1.f};
        sizeDelta = Vec2{0.f};
    }

    // Placement as of the last layout pass: the rectangle in canvas units and in screen pixels
    // (top-left origin) and the scale from the canvas down to it.
    const UiBox& canvasBox() const { return canvasBox_; }
    const UiBox& screenBox() const { return screenBox_; }
    Vec2 canvasScale() const { return scale_; }

    // The parent's rectangle, or nullptr at a canvas root.
    UiRect* parentRect() const;

    // Lays out this rectangle (and its subtree) at once from its parent's last placement.
    void computeNow();

    const CanvasMap& canvasMap() const { return map_; }
    // Own rectangle in own local units (pivot at 0, 0).
    UiBox localBox() const;

    // Places the rectangle inside a parent whose local rectangle is parentLocal, whose pivot
    // sits at parentOrigin (canvas units) and whose scale is parentScale. The UI pass calls it.
    void place(const UiBox& parentLocal, Vec2 parentOrigin, Vec2 parentScale, const CanvasMap& map);
    // Places a canvas root: its pivot at canvas point (0, 0).
    void placeRoot(const CanvasMap& map);

private:
    CanvasMap map_;

    Vec2 parentSpan_{0.f};  // the anchored span in the parent, for size()
    UiBox canvasBox_;
    UiBox screenBox_;
    Vec2 origin_{0.f};  // canvas position of the pivot
    Vec2 scale_{1.f};
};

}  // namespace platform
