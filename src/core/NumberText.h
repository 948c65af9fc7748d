#pragma once
// Numbers as the game reads and writes them in saved values, texts and analytics properties.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// A decimal integer with an optional sign and blanks around it, within the type's range.
std::optional<int32_t> parseInt32(std::string_view text);
std::optional<int64_t> parseInt64(std::string_view text);

// General format with at most 7 significant digits: 20 -> "20", 0.5 -> "0.5", 1/3 -> "0.3333333";
// exponent form below 1e-4 and from 1e7 on ("1E-05", "1.234568E+07").
std::string formatFloat(float value);

}  // namespace game
