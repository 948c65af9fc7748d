/*
 * Parses the text cells of lists and maps into numbers, and reports bad numbers and repeated keys
 * as a CellError. The list functions hand parseInt or parseFloat to getList, which cuts the cell
 * and parses it piece by piece; GetDictIntInt cuts twice and uses parseInt for key and value. The
 * number parsers complain about their own text only, and the callers rethrow that with the item's
 * number, counted from 1, and the whole cell. A failure therefore never yields a partly filled
 * list or map.
 */
#include "data/SheetGenCommonFunc.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "data/Split.h"

namespace data::SheetGenCommonFunc {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal number: sign, digits with an optional fraction (".5" and "5." included), optional
// exponent. Only these characters; from_chars would also take "inf" and "nan".
bool isDecimalNumber(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    // Digits before and after the point count together, so ".", "-" and "e5" fail here.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
        // Refuses "1e" and "1e+". parseFloat relies on this when it looks at the character after
        // the e.
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

template <typename T>
std::vector<T> getList(std::string_view str, char split, T (*parse)(std::string_view)) {
    std::vector<T> items;
    if (str.empty() || str == "NULL") return items;
    // Empty pieces are kept: cut at ';', the cell "1;2;" has a third, empty item, which the parser
    // refuses.
    const auto pieces = data::split(str, split);
    items.reserve(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        try {
            items.push_back(parse(pieces[i]));
        } catch (const CellError& e) {
            throw CellError("item " + std::to_string(i + 1) + " of " + quoted(str) + ": " + e.what());
        }
    }
    return items;
}

}  // namespace

int32_t parseInt(std::string_view text) {
    std::string_view s = trimBlanks(text);
    if (s.empty()) throw CellError("empty item is not a number");
    // from_chars takes a '-' but no '+'; one sign at most.
    const bool plus = s.front() == '+';
    if (plus) s.remove_prefix(1);
    // "+-5" has to be stopped here, because from_chars would accept the "-5" left after the plus
    // is removed.
    if (s.empty() || (plus && (s.front() == '+' || s.front() == '-'))) {
        throw CellError(quoted(text) + " is not a number");
    }
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) throw CellError(quoted(text) + " is outside the int32 range");
    // from_chars stops at the first character it cannot use, so "12.5" yields 12 without an error
    // code; only the comparison of end refuses it.
    if (ec != std::errc{} || end != s.data() + s.size())
        throw CellError(quoted(text) + " is not a whole number");
    return value;
}

float parseFloat(std::string_view text) {
    std::string_view s = trimBlanks(text);
    if (s.empty()) throw CellError("empty item is not a number");
    if (!isDecimalNumber(s)) throw CellError(quoted(text) + " is not a number");
    // isDecimalNumber has already allowed one sign at most, so no second one can follow.
    if (s.front() == '+') s.remove_prefix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc{} && end == s.data() + s.size()) return value;
    // Out of float range: a tiny value rounds to zero or a subnormal, a huge one is refused.
    double wide = 0;
    // A double tells the two cases apart: 1e-50 fits and casts to 0, while 1e39 fits but exceeds
    // the float maximum and goes on to the throw.
    const auto wideResult = std::from_chars(s.data(), s.data() + s.size(), wide);
    if (wideResult.ec == std::errc{} && std::fabs(wide) <= std::numeric_limits<float>::max()) {
        return static_cast<float>(wide);
    }
    const std::size_t exponent = s.find_first_of("eE");
    // When even a double cannot hold the number, the sign of the exponent decides: 1e-400 becomes
    // zero, 1e400 is refused.
    const bool tiny = wideResult.ec == std::errc::result_out_of_range && exponent != std::string_view::npos &&
                      s[exponent + 1] == '-';
    if (tiny) return s.front() == '-' ? -0.0f : 0.0f;
    throw CellError(quoted(text) + " is outside the float32 range");
}

std::vector<int32_t> GetListInt(std::string_view str, char split) {
    return getList<int32_t>(str, split, parseInt);
}

std::vector<float> GetListFloat(std::string_view str, char split) {
    return getList<float>(str, split, parseFloat);
}

OrderedMap<int32_t, int32_t> GetDictIntInt(std::string_view str, char split1, char split2) {
    OrderedMap<int32_t, int32_t> map;
    // An empty cell gets no special treatment as it does in the lists: it is one empty entry,
    // which gives key 0 with value 0. "NULL" is refused as a number.
    const auto entries = data::split(str, split1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto parts = data::split(entries[i], split2);
        int32_t key = 0;
        int32_t value = 0;
        try {
            // Cut at ';' and ':', "5:10;7" maps 5 to 10 and 7 to 0. Only a truly empty key means
            // 0; one made of blanks throws.
            if (!parts[0].empty()) key = parseInt(parts[0]);
            // The value may be missing only together with its separator: "7" gives 0, but "7:" has
            // an empty second part, which parseInt refuses. Parts after the second are not read.
            if (parts.size() > 1) value = parseInt(parts[1]);
        } catch (const CellError& e) {
            throw CellError("entry " + std::to_string(i + 1) + " of " + quoted(str) + ": " + e.what());
        }
        // A repeated key is an error, not an overwrite. Two entries with empty keys collide too,
        // since both mean 0.
        if (!map.insert(key, value)) {
            throw CellError("entry " + std::to_string(i + 1) + " of " + quoted(str) + ": key " +
                            std::to_string(key) + " is already in the map");
        }
    }
    return map;
}

}  // namespace data::SheetGenCommonFunc
