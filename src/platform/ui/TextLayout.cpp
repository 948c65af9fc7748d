/*
 * Splits text into lines in a single pass, with widths taken from Fonts::advance. breakLines
 * remembers the latest place where a break is allowed and, apart from it, the latest one after
 * closing punctuation, and cuts at one of them when the next character would overflow. The text
 * carried over keeps its share of the width.
 */
#include "platform/ui/TextLayout.h"

#include "platform/text/Utf8.h"
#include "platform/ui/Fonts.h"

namespace platform {
namespace {

bool isWide(char32_t c) {
    return c >= 0x2E80;
}

// Chinese punctuation that closes a phrase: a line never begins with it, and a line that has
// to break breaks after it rather than inside the words that follow.
bool closesPhrase(char32_t c) {
    switch (c) {
        case U'，':
        case U'。':
        case U'？':
        case U'！':
        case U'；':
        case U'：':
        case U'、':
        case U'）':
        case U'》':
        case U'」':
        case U'』':
        case U'”':
            return true;
        default:
            return false;
    }
}

}  // namespace

void breakLines(std::string_view text, float size, float maxWidth, std::vector<TextLine>& out) {
    out.clear();
    std::size_t start = 0, breakAt = std::string_view::npos;
    float width = 0.f, widthAtBreak = 0.f, lineWidthAtBreak = 0.f;
    // The last place after a phrase's closing mark in this line, taken when the line is at
    // least half full there.
    std::size_t phraseAt = std::string_view::npos;
    float widthAtPhrase = 0.f;
    bool prevWide = false, prevCloses = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t c = decodeUtf8(text, i);
        if (c == '\n') {
            out.push_back(TextLine{start, at, width});
            start = i;
            width = 0.f;
            breakAt = phraseAt = std::string_view::npos;
            prevWide = prevCloses = false;
            continue;
        }
        if ((isWide(c) || prevWide) && at > start && c != ' ' && !closesPhrase(c)) {
            breakAt = at;
            widthAtBreak = width;
            lineWidthAtBreak = width;
            if (prevCloses) {
                phraseAt = at;
                widthAtPhrase = width;
            }
        }
        const float a = Fonts::advance(c, size);
        if (maxWidth > 0.f && width + a > maxWidth && at > start && c != ' ') {
            // With maxWidth 200, a phrase end at 120 wins over a later break at 190; one at 60
            // would leave the line too short and loses.
            if (phraseAt != std::string_view::npos && phraseAt > start && widthAtPhrase >= maxWidth * 0.5f) {
                out.push_back(TextLine{start, phraseAt, widthAtPhrase});
                start = phraseAt;
                width -= widthAtPhrase;
            } else if (breakAt != std::string_view::npos && breakAt > start) {
                out.push_back(TextLine{start, breakAt, lineWidthAtBreak});
                start = breakAt;
                width -= widthAtBreak;
            } else {
                // No break is known, so the word itself is cut. Since at > start, each line keeps
                // at least one character even if that alone is too wide.
                out.push_back(TextLine{start, at, width});
                start = at;
                width = 0.f;
            }
            breakAt = phraseAt = std::string_view::npos;
        }
        width += a;
        if (c == ' ') {
            // The finished line's width leaves this space out, so it does not shift aligned text;
            // widthAtBreak includes it, because the next line starts after it.
            lineWidthAtBreak = width - a;
            breakAt = i;
            widthAtBreak = width;
        }
        prevWide = isWide(c);
        prevCloses = closesPhrase(c);
    }
    // Runs unconditionally: empty text gives one empty line, and a trailing line break gives an
    // empty last one.
    out.push_back(TextLine{start, text.size(), width});
}

}  // namespace platform
