#pragma once
// Small helpers for laying out screens out of the UI toolkit's parts.
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/UiRect.h"

namespace content {

// A common text (LanguageCommonCfg) in the current language.
std::string common(int id);

// Anchors a rectangle at a share of its parent, its pivot there too, at an offset and size.
platform::UiRect& at(platform::UiRect& r, platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size);

// The same for the rectangle of a UI part (a label, an image, a button), returning the part.
template <typename C>
C& at(C& part, platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size) {
    at(*part.object().template getComponent<platform::UiRect>(), anchor, offset, size);
    return part;
}

}  // namespace content
