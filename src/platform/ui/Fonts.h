#pragma once
// The UI font: a CJK font (WenQuanYi Micro Hei) baked into a glyph atlas that holds ASCII,
// Latin-1 and every character the design tables and the game's own sources use (collected at
// build time). A text that shows a character outside the atlas adds it and the atlas is
// rebuilt before the next frame; a character the font itself lacks is logged once.
// Without a font (headless runs) text is measured by an estimate of the same proportions.
#include <string>
#include <string_view>

#include "platform/scene/Math.h"

namespace platform::Fonts {

// Loads the font into the drawing atlas. Needs the window's UI context; false (with a log
// line) when no font file is found.
bool load();
bool loaded();
// The font file in use (empty before load).
const std::string& fontPath();

// Notes the characters of text that the atlas lacks, for the next rebuild.
void require(std::string_view utf8);
// Rebuilds the atlas if characters were added; call outside a UI frame.
void rebuildIfNeeded();
// True when the atlas draws this character with its own glyph.
bool hasGlyph(char32_t c);

// The size of one line of text at fontSize (canvas units).
Vec2 measure(std::string_view utf8, float fontSize);
float lineHeight(float fontSize);
// The horizontal advance of one character at fontSize.
float advance(char32_t c, float fontSize);

// The characters the build collected from the tables and the sources (UTF-32, no ASCII).
std::u32string_view gameGlyphs();

// Forgets the atlas (the window closed).
void unload();

}  // namespace platform::Fonts
