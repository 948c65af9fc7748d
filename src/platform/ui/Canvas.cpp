#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {

std::vector<Canvas*>& registry() {
    // Never freed: components leave it from their destructors, which may run at exit after
    // a plain static would be gone.
    static auto* list = new std::vector<Canvas*>();
    return *list;
}

long nextSerial() {
    static long n = 0;
    return ++n;
}

}  // namespace

Canvas::~Canvas() {
    std::erase(registry(), this);
}

void Canvas::onActivated() {
    auto& list = registry();
    if (std::find(list.begin(), list.end(), this) != list.end()) return;
    liveSerial_ = nextSerial();
    auto at =
        std::find_if(list.begin(), list.end(), [&](const Canvas* c) { return c->sortOrder > sortOrder; });
    list.insert(at, this);
}

void Canvas::onDeactivated() {
    std::erase(registry(), this);
}

const std::vector<Canvas*>& Canvas::live() {
    // Sort orders may change while live; keep the list ordered. Insertion sort: the list is
    // short, nearly always sorted already, and this allocates nothing.
    auto& list = registry();
    const auto before = [](const Canvas* a, const Canvas* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->liveSerial_ < b->liveSerial_;
    };
    for (std::size_t i = 1; i < list.size(); ++i)
        for (std::size_t j = i; j > 0 && before(list[j], list[j - 1]); --j) std::swap(list[j], list[j - 1]);
    return list;
}

Canvas* Canvas::main() {
    SceneObject* o = SceneObject::findWithTag(kMainTag);
    return o ? o->getComponent<Canvas>() : nullptr;
}

UiRect& Canvas::rect() {
    if (auto* r = object().getComponent<UiRect>()) return *r;
    return object().addComponent<UiRect>();
}

float Canvas::scaleFactor() const {
    const Vec2 screen = Input::screenSize();
    const Vec2 ref = glm::max(referenceResolution, Vec2{1.f});
    const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    const float lw = std::log(screen.x / ref.x), lh = std::log(screen.y / ref.y);
    return std::exp(lw + (lh - lw) * m);
}

}  // namespace platform
