#include "platform/ui/Layout.h"

#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

float alignOffset(LayoutAlign a, float free) {
    switch (a) {
        case LayoutAlign::Start:
            return 0.f;
        case LayoutAlign::Center:
            return free * 0.5f;
        case LayoutAlign::End:
            return free;
    }
    return 0.f;
}

// Post-order: nested groups and fitted labels first, so a group measures settled children.
void settle(SceneObject& obj) {
    for (Transform* c : obj.transform().children())
        if (c->object().activeSelf()) settle(c->object());
    if (auto* label = obj.getComponent<Label>(); label && label->fitToText) {
        if (auto* r = obj.getComponent<UiRect>()) {
            // A larger text size grows the label only as far as its parent's rectangle; the
            // text then shrinks to fit it when drawn.
            Vec2 size = label->preferredSize();
            if (Label::textScale() > 1.f) {
                if (const UiRect* parent = r->parentRect()) size = glm::min(size, parent->size());
                size = glm::max(size, Fonts::measure(label->text(), label->fontSize));
            }
            r->setSize(size);
        }
    }
    if (auto* g = obj.getComponent<LayoutGroup>(); g && g->enabled()) g->arrange();
}

}  // namespace

void LayoutGroup::arrange() {
    auto* own = object().getComponent<UiRect>();
    if (!own) return;
    // Reused storage: groups arrange one at a time, every frame.
    static std::vector<UiRect*> items;
    items.clear();
    for (Transform* c : transform().children()) {
        SceneObject& o = c->object();
        if (!o.activeSelf() || o.destroyed()) continue;
        if (auto* r = o.getComponent<UiRect>()) items.push_back(r);
    }
    const bool horizontal = direction == LayoutDirection::Horizontal;
    float mainLen = 0.f, crossLen = 0.f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Vec2 s = items[i]->size();
        mainLen += horizontal ? s.x : s.y;
        crossLen = std::max(crossLen, horizontal ? s.y : s.x);
    }
    if (!items.empty()) mainLen += spacing * static_cast<float>(items.size() - 1);

    if (fitContent) {
        const Vec2 content = horizontal ? Vec2{mainLen, crossLen} : Vec2{crossLen, mainLen};
        own->setSize(content + Vec2{padding.left + padding.right, padding.top + padding.bottom});
    }
    // In the group's own local units: pivot at 0, y up.
    const UiBox box = own->localBox();
    const float innerLeft = box.min.x + padding.left, innerRight = box.max.x - padding.right;
    const float innerTop = box.max.y - padding.top, innerBottom = box.min.y + padding.bottom;
    const float innerMain = horizontal ? innerRight - innerLeft : innerTop - innerBottom;
    const float innerCross = horizontal ? innerTop - innerBottom : innerRight - innerLeft;
    float cursor = alignOffset(alignMain, innerMain - mainLen);

    for (UiRect* r : items) {
        const Vec2 s = r->size();
        // Anchor each child at the group's pivot, where the local origin is.
        r->anchorAt(own->pivot, s);
        const float itemMain = horizontal ? s.x : s.y, itemCross = horizontal ? s.y : s.x;
        const float crossAt = alignOffset(alignCross, innerCross - itemCross);
        Vec2 topLeft;
        if (horizontal)
            topLeft = Vec2{innerLeft + cursor, innerTop - crossAt};
        else
            topLeft = Vec2{innerLeft + crossAt, innerTop - cursor};
        r->setAnchoredPosition(Vec2{topLeft.x + s.x * r->pivot.x, topLeft.y - s.y * (1.f - r->pivot.y)});
        cursor += itemMain + spacing;
    }
}

void LayoutGroup::rebuildNow() {
    settle(object());
    if (auto* own = object().getComponent<UiRect>()) own->computeNow();
}

}  // namespace platform

namespace platform::detail {
void settleLayout(SceneObject& root) {
    settle(root);
}
}  // namespace platform::detail
