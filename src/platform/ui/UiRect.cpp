/*
 * Turns anchors, pivot, sizeDelta and the object's transform into boxes in canvas units and screen
 * pixels. place and placeRoot store the anchored span, pivot origin, scale and map; size and the
 * children's layout read them back, so a parent must be placed before its children.
 */
#include "platform/ui/UiRect.h"

#include "platform/scene/SceneObject.h"

namespace platform {

Vec2 UiRect::anchoredPosition() const {
    const Vec3& p = transform().localPosition();
    return Vec2{p.x, p.y};
}

void UiRect::setAnchoredPosition(Vec2 p) {
    const Vec3& old = transform().localPosition();
    transform().setLocalPosition(Vec3{p.x, p.y, old.z});
}

Vec2 UiRect::size() const {
    return parentSpan_ + sizeDelta;
}

void UiRect::setSize(Vec2 size) {
    sizeDelta = size - parentSpan_;
}

// With size 100 and pivot 0.25 an axis runs from -25 to 75, which keeps the pivot at 0.
UiBox UiRect::localBox() const {
    const Vec2 s = size();
    return UiBox{-s * pivot, s * (Vec2{1.f} - pivot)};
}

UiRect* UiRect::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->object().getComponent<UiRect>() : nullptr;
}

void UiRect::place(const UiBox& parentLocal, Vec2 parentOrigin, Vec2 parentScale, const CanvasMap& map) {
    const Vec2 span = parentLocal.size();
    const Vec2 aMin = parentLocal.min + span * anchorMin;
    const Vec2 aMax = parentLocal.min + span * anchorMax;
    // Stored before localBox() runs below, because size() adds it to sizeDelta: a span of 200 with
    // sizeDelta -20 gives 180.
    parentSpan_ = aMax - aMin;
    const Vec2 reference = aMin + parentSpan_ * pivot;
    const Vec2 pivotInParent = reference + anchoredPosition();
    // Only the parent's scale moves the pivot; the own scale enters scale_ and so resizes the box
    // around the pivot.
    origin_ = parentOrigin + pivotInParent * parentScale;
    const Vec3& ls = transform().localScale();
    scale_ = parentScale * Vec2{ls.x, ls.y};
    const UiBox local = localBox();
    canvasBox_ = UiBox{origin_ + local.min * scale_, origin_ + local.max * scale_};
    // A negative scale flips the box; keep min below max.
    canvasBox_ = UiBox{glm::min(canvasBox_.min, canvasBox_.max), glm::max(canvasBox_.min, canvasBox_.max)};
    map_ = map;
    const Vec2 a = map.toScreen(canvasBox_.min), b = map.toScreen(canvasBox_.max);
    // The y flip gives the lower canvas corner the larger pixel y, so the corners are sorted
    // again.
    screenBox_ = UiBox{glm::min(a, b), glm::max(a, b)};
}

void UiRect::placeRoot(const CanvasMap& map) {
    parentSpan_ = Vec2{0.f};
    origin_ = Vec2{0.f};
    const Vec3& ls = transform().localScale();
    scale_ = Vec2{ls.x, ls.y};
    const UiBox local = localBox();
    canvasBox_ = UiBox{local.min * scale_, local.max * scale_};
    map_ = map;
    const Vec2 a = map.toScreen(canvasBox_.min), b = map.toScreen(canvasBox_.max);
    screenBox_ = UiBox{glm::min(a, b), glm::max(a, b)};
}

void UiRect::computeNow() {
    if (UiRect* parent = parentRect())
        place(parent->localBox(), parent->origin_, parent->scale_, parent->map_);
    else
        placeRoot(map_);
    // Children come last, as they read the origin and scale just stored. A child without a UiRect
    // ends the descent on its branch.
    for (Transform* c : transform().children())
        if (auto* r = c->object().getComponent<UiRect>()) r->computeNow();
}

}  // namespace platform
