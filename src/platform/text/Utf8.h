#pragma once
// The one UTF-8 decoder of the game and its tools. Every byte sequence that is not valid UTF-8
// (overlong forms, surrogates, code points above U+10FFFF, truncated sequences) counts as one
// U+FFFD per maximal invalid subpart, as Unicode recommends.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point at text[i], advancing i past it; an invalid part gives U+FFFD and advances past
// that part (at least one byte). i must be below text.size().
char32_t decodeUtf8(std::string_view text, std::size_t& i);

// text with every invalid part replaced by U+FFFD: always valid UTF-8.
std::string sanitizeUtf8(std::string_view text);
bool isValidUtf8(std::string_view text);

}  // namespace platform
