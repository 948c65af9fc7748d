// The one UTF-8 decoder: valid text passes unchanged, every invalid part becomes one U+FFFD, both
// for whole texts (the data file's strings) and code point by code point (the fonts, text layout).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/Utf8.h"

namespace {

constexpr const char* kFffd = "\xEF\xBF\xBD";

struct Utf8Case {
    std::string in;
    std::string out;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    for (const unsigned char b : c.in)
        *os << (b < 0x20 || b >= 0x7F ? "\\x" + std::to_string(b) : std::string(1, static_cast<char>(b)));
}

class Utf8Decoding : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, ReplacesInvalidParts) {
    // Code point by code point, the same parts are replaced: re-encoding gives the same text.
    std::string reencoded;
    for (std::size_t i = 0; i < GetParam().in.size();) {
        const std::size_t before = i;
        const char32_t c = platform::decodeUtf8(GetParam().in, i);
        ASSERT_GT(i, before) << "every call moves on";
        if (c == platform::kReplacementCharacter) {
            reencoded += kFffd;
        } else {
            reencoded.append(GetParam().in, before, i - before);
        }
    }
    EXPECT_EQ(reencoded, GetParam().out);

    const std::string decoded = platform::sanitizeUtf8(GetParam().in);
    EXPECT_EQ(decoded, GetParam().out);
    EXPECT_TRUE(platform::isValidUtf8(decoded));
    EXPECT_EQ(platform::isValidUtf8(GetParam().in), GetParam().in == GetParam().out);
}

const std::string F = kFffd;
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Decoding,
    testing::Values(Utf8Case{"plain", "plain"}, Utf8Case{"变异森林", "变异森林"},
                    Utf8Case{"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // outside the basic plane
                    Utf8Case{"a\x80"
                             "b",
                             "a" + F + "b"},                      // lone continuation byte
                    Utf8Case{"\xC0\xAF", F + F},                  // overlong '/'
                    Utf8Case{"\xE0\x80\xAF", F + F + F},          // overlong, 3 bytes
                    Utf8Case{"\xED\xA0\x80", F + F + F},          // surrogate
                    Utf8Case{"\xF4\x90\x80\x80", F + F + F + F},  // above U+10FFFF
                    Utf8Case{"\xE4\xB8"
                             "x",
                             F + "x"},            // truncated: one replacement
                    Utf8Case{"\xF0\x9F\x98", F},  // truncated at the end
                    Utf8Case{"\xFF\xFE", F + F}, Utf8Case{std::string("a\0b", 3), std::string("a\0b", 3)}));

TEST(Utf8CodePoints, DecodesEachLengthToItsCodePoint) {
    struct Case {
        const char* text;
        char32_t codePoint;
        std::size_t length;
    };
    const Case cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA9", 0xE9, 2},             // é
        {"\xE5\x8F\x98", 0x53D8, 3},       // 变
        {"\xF0\x9F\x98\x80", 0x1F600, 4},  // outside the basic plane
        {"\xC0\xAF", 0xFFFD, 1},           // overlong: the lead byte alone is the invalid part
        {"\xE4\xB8x", 0xFFFD, 2},          // truncated: the two bytes are one part
    };
    for (const Case& c : cases) {
        std::size_t i = 0;
        EXPECT_EQ(platform::decodeUtf8(c.text, i), c.codePoint) << c.text;
        EXPECT_EQ(i, c.length) << c.text;
    }
}

}  // namespace
