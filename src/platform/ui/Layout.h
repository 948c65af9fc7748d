#pragma once
// Horizontal and vertical layout groups: they line up the active children of their object
// with spacing and padding, and may fit their own size to the content. Groups lay out every
// frame before drawing; rebuildNow lays out at once (after a text changed, before reading
// a position).
#include "platform/scene/Component.h"

namespace platform {

enum class LayoutDirection { Horizontal, Vertical };

// Where the content sits inside the group when it is smaller than the group.
enum class LayoutAlign { Start, Center, End };

struct LayoutPadding {
    float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
};

class LayoutGroup : public Component {
public:
    LayoutGroup() = default;
    explicit LayoutGroup(LayoutDirection d, float s = 0.f) : direction(d), spacing(s) {}

    LayoutDirection direction = LayoutDirection::Horizontal;
    float spacing = 0.f;
    LayoutPadding padding;
    // Along the line: Start is left (horizontal) or top (vertical).
    LayoutAlign alignMain = LayoutAlign::Start;
    // Across the line: Start is top (horizontal) or left (vertical).
    LayoutAlign alignCross = LayoutAlign::Center;
    // Resizes the group's rectangle to its content (plus padding).
    bool fitContent = false;

    // Lays out the group, its nested groups and text-fitted labels at once.
    void rebuildNow();
    // One pass over this group alone (children's sizes as they are).
    void arrange();
};

}  // namespace platform
