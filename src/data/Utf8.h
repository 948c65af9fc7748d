#pragma once
// UTF-8 decoding as the data file needs it: every byte sequence that is not valid UTF-8
// (overlong forms, surrogates, code points above U+10FFFF, truncated sequences) becomes U+FFFD,
// one replacement per maximal invalid subpart, so the result is always valid UTF-8.
#include <string>
#include <string_view>

namespace data {

std::string decodeUtf8(std::string_view bytes);
bool isValidUtf8(std::string_view bytes);

}  // namespace data
