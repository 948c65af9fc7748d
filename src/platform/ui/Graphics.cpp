/*
 * Sizes label text under one text scale shared by all labels. preferredSize multiplies the scale
 * in, while fittedSize starts from the scaled size and shrinks it until extentAt reports that the
 * text fits its box.
 */
#include "platform/ui/Graphics.h"

#include <algorithm>
#include <vector>

#include "platform/log/Singletons.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/TextLayout.h"

namespace platform {
namespace {

float gTextScale = 1.f;

// The player's text size is a setting of the run: the next one starts at the plain size.
const Singletons::Registration kTextScaleReset{Singletons::Stage::Game, "text scale",
                                               [] { gTextScale = 1.f; }};

}  // namespace

void Image::setPicture(std::string_view path) {
    picture_ = Pictures::get(path);
}

void Label::setText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    Fonts::require(text_);
}

Vec2 Label::preferredSize() const {
    return Fonts::measure(text_, fontSize * gTextScale);
}

void Label::setTextScale(float scale) {
    gTextScale = std::clamp(scale, 1.f, 2.f);
}

float Label::textScale() {
    return gTextScale;
}

Vec2 Label::extentAt(float size, float boxWidth) const {
    if (!wrap) return Fonts::measure(text_, size);
    static std::vector<TextLine> lines;
    // The half unit of slack keeps rounding from wrapping text that fills the width exactly.
    breakLines(text_, size, boxWidth + 0.5f, lines);
    float widest = 0.f;
    for (const TextLine& l : lines) widest = std::max(widest, l.width);
    return Vec2{widest, Fonts::lineHeight(size) * static_cast<float>(lines.size())};
}

float Label::fittedSize(Vec2 box) const {
    if (gTextScale <= 1.f || text_.empty()) return fontSize;
    float size = fontSize * gTextScale;
    // Each step takes 6 % off: 28 at scale 2 tries 56, 52.6, 49.5 and so on. Twelve steps already
    // more than halve a size, so 16 reach fontSize from the largest scale.
    for (int i = 0; i < 16 && size > fontSize; ++i) {
        const Vec2 e = extentAt(size, box.x);
        if (e.x <= box.x + 0.5f && e.y <= box.y + 0.5f) break;
        size = std::max(fontSize, size * 0.94f);
    }
    return size;
}

}  // namespace platform
