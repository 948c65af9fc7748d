#include "platform/fx/Renderable.h"

namespace platform {
namespace {

std::vector<Renderable*>& registry() {
    // Never freed: components leave it from their destructors, which may run at exit after
    // a plain static would be gone.
    static auto* list = new std::vector<Renderable*>();
    return *list;
}

}  // namespace

const std::vector<Renderable*>& Renderable::live() {
    return registry();
}

Renderable::~Renderable() {
    leave();
}

void Renderable::onActivated() {
    if (liveIndex_ >= 0) return;
    auto& list = registry();
    liveIndex_ = static_cast<int>(list.size());
    list.push_back(this);
}

void Renderable::onDeactivated() {
    leave();
}

void Renderable::leave() {
    if (liveIndex_ < 0) return;
    auto& list = registry();
    Renderable* last = list.back();
    list[static_cast<std::size_t>(liveIndex_)] = last;
    last->liveIndex_ = liveIndex_;
    list.pop_back();
    liveIndex_ = -1;
}

}  // namespace platform
