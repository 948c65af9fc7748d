// UTF-8 decoding of the data file's strings: valid text passes unchanged, every invalid part
// becomes one U+FFFD.
#include <gtest/gtest.h>

#include "data/Utf8.h"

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
    const std::string decoded = data::decodeUtf8(GetParam().in);
    EXPECT_EQ(decoded, GetParam().out);
    EXPECT_TRUE(data::isValidUtf8(decoded));
    EXPECT_EQ(data::isValidUtf8(GetParam().in), GetParam().in == GetParam().out);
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

}  // namespace
