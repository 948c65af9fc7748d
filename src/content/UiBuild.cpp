/*
 * Fetches common texts and places rectangles with anchor and pivot at one point, from which the
 * offset counts.
 */
#include "content/UiBuild.h"

#include "core/GameUtils.h"

namespace content {

std::string common(int id) {
    return game::GameUtils::getLanguageCommonString(id);
}

platform::UiRect& at(platform::UiRect& r, platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size) {
    r.anchorAt(anchor, size);
    r.pivot = anchor;
    r.setAnchoredPosition(offset);
    return r;
}

}  // namespace content
