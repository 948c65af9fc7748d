#include "platform/ui/WorldText.h"

#include <algorithm>

#include "platform/ui/Fonts.h"

namespace platform {
namespace {

std::vector<WorldText*>& registry() {
    // Never freed: components leave it from their destructors, which may run at exit after
    // a plain static would be gone.
    static auto* list = new std::vector<WorldText*>();
    return *list;
}

}  // namespace

const std::vector<WorldText*>& WorldText::live() {
    return registry();
}

WorldText::~WorldText() {
    std::erase(registry(), this);
}

void WorldText::onActivated() {
    auto& list = registry();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void WorldText::onDeactivated() {
    std::erase(registry(), this);
}

void WorldText::setText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    Fonts::require(text_);
}

}  // namespace platform
