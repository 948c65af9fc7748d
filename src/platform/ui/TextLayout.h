#pragma once
// Breaking text into lines for labels: after spaces, before and after any wide (CJK)
// character, and inside a word only when the word alone is wider than the line.
#include <string_view>
#include <vector>

namespace platform {

struct TextLine {
    std::size_t begin = 0, end = 0;  // byte range in the text
    float width = 0.f;
};

// maxWidth 0 breaks only at line breaks. Widths come from the UI font at fontSize.
void breakLines(std::string_view text, float fontSize, float maxWidth, std::vector<TextLine>& out);

}  // namespace platform
