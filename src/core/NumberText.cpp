/*
 * Converts between numbers and text without throwing. The two integer parsers share one template,
 * which trims blanks, takes a sign, checks each digit against overflow and gives an empty optional
 * for unusable input. Floats go the other way: a first rounding yields the exponent, which picks
 * the plain or exponent form, and trailing zeros are then cut.
 */
#include "core/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <fmt/format.h>

namespace game {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

template <typename Int>
std::optional<Int> parseInt(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Blank text and a lone sign end here, so neither is read as 0.
    if (text.empty()) return std::nullopt;
    // Accumulate toward the negative side, which holds one more value than the positive side.
    constexpr Int kMin = std::numeric_limits<Int>::min();
    Int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const Int digit = static_cast<Int>(c - '0');
        // Tests before multiplying, since signed overflow is undefined. For int32_t at -214748364,
        // a next digit 8 passes and gives exactly the minimum, while 9 makes the bound -214748363
        // and is refused.
        if (value < (kMin + digit) / 10) return std::nullopt;
        value = static_cast<Int>(value * 10 - digit);
    }
    if (negative) return value;
    // The minimum has no positive counterpart: "-2147483648" fits int32_t, "2147483648" does not.
    if (value == kMin) return std::nullopt;
    return static_cast<Int>(-value);
}

void stripZeros(std::string& digits) {
    // Without a decimal point the trailing zeros carry value, as in "1200000", and must stay.
    if (digits.find('.') == std::string::npos) return;
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
}

}  // namespace

std::optional<int32_t> parseInt32(std::string_view text) {
    return parseInt<int32_t>(text);
}
std::optional<int64_t> parseInt64(std::string_view text) {
    return parseInt<int64_t>(text);
}

std::string formatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal too, so it loses its sign.
    if (value == 0.f) return "0";
    const double v = value;
    // The exponent after rounding to 7 significant digits decides the form.
    char sci[32];
    // Rounding comes first because it can raise the exponent: the float nearest 0.0001 lies just
    // below it, yet prints as 1.000000e-04 and so keeps the plain form.
    std::snprintf(sci, sizeof sci, "%.6e", v);
    const char* e = std::strchr(sci, 'e');
    const int exponent = std::atoi(e + 1);
    if (exponent < -4 || exponent >= 7) {
        std::string mantissa(sci, static_cast<std::size_t>(e - sci));
        stripZeros(mantissa);
        return fmt::format("{}E{}{:02}", mantissa, exponent < 0 ? '-' : '+', std::abs(exponent));
    }
    // Digits before and after the point add up to seven: 12.5 has exponent 1, gets five decimals
    // as "12.50000" and is cut to "12.5".
    std::string fixed = fmt::format("{:.{}f}", v, 6 - exponent);
    stripZeros(fixed);
    return fixed;
}

}  // namespace game
