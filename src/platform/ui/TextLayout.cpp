/*
 * Splits text into byte ranges in one pass, remembering the latest allowed break and the widths
 * there. When a character overflows, the line ends at that break and the rest carries over without
 * being measured again.
 */
#include "platform/ui/TextLayout.h"

#include "platform/text/Utf8.h"
#include "platform/ui/Fonts.h"

namespace platform {
namespace {

bool isWide(char32_t c) {
    return c >= 0x2E80;
}

}  // namespace

void breakLines(std::string_view text, float size, float maxWidth, std::vector<TextLine>& out) {
    out.clear();
    std::size_t start = 0, breakAt = std::string_view::npos;
    float width = 0.f, widthAtBreak = 0.f, lineWidthAtBreak = 0.f;
    bool prevWide = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t c = decodeUtf8(text, i);
        if (c == '\n') {
            out.push_back(TextLine{start, at, width});
            start = i;
            width = 0.f;
            breakAt = std::string_view::npos;
            prevWide = false;
            continue;
        }
        if ((isWide(c) || prevWide) && at > start && c != ' ') {
            breakAt = at;
            widthAtBreak = width;
            lineWidthAtBreak = width;
        }
        const float a = Fonts::advance(c, size);
        // at > start keeps at least one character on each line, however narrow the box. Spaces may
        // hang over the edge.
        if (maxWidth > 0.f && width + a > maxWidth && at > start && c != ' ') {
            if (breakAt != std::string_view::npos && breakAt > start) {
                out.push_back(TextLine{start, breakAt, lineWidthAtBreak});
                start = breakAt;
                width -= widthAtBreak;
            } else {
                out.push_back(TextLine{start, at, width});
                start = at;
                width = 0.f;
            }
            breakAt = std::string_view::npos;
        }
        width += a;
        if (c == ' ') {
            // The space stays in the line's bytes but not its width. With advances of 10 and
            // maxWidth 40, "ab cd" gives "ab " of width 20, then "cd" of width 20.
            lineWidthAtBreak = width - a;
            breakAt = i;
            widthAtBreak = width;
        }
        prevWide = isWide(c);
    }
    // Runs for empty text too, which yields one line of width 0.
    out.push_back(TextLine{start, text.size(), width});
}

}  // namespace platform
