#include "platform/ui/Graphics.h"

#include "platform/scene/Resources.h"
#include "platform/ui/Fonts.h"

namespace platform {

void Image::setPicture(std::string_view path) {
    picture_ = Pictures::get(path);
}

void Label::setText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    Fonts::require(text_);
}

Vec2 Label::preferredSize() const {
    return Fonts::measure(text_, fontSize);
}

}  // namespace platform
