// The list and map cells of the data file, as table cases: what each text gives, and which fail.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "data/SheetGenCommonFunc.h"

namespace {

using data::CellError;
using data::OrderedMap;
namespace Sheet = data::SheetGenCommonFunc;

// An empty vector and nullopt are different outcomes here. "NULL" and "" must give an empty list,
// while a cell of three spaces must throw.
struct IntListCase {
    const char* text;
    std::optional<std::vector<int32_t>> expected;  // nullopt: a format error
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. The quotes make leading and trailing blanks visible in the report.
void PrintTo(const IntListCase& c, std::ostream* os) {
    *os << "'" << c.text << "'";
}

class IntListCells : public testing::TestWithParam<IntListCase> {};

// One body serves both outcomes, and the presence of expected picks which one is checked. An
// exception other than CellError fails the case too.
TEST_P(IntListCells, ParseOrFail) {
    const auto& c = GetParam();
    if (c.expected) {
        EXPECT_EQ(Sheet::GetListInt(c.text, ';'), *c.expected) << "cell '" << c.text << "'";
    } else {
        EXPECT_THROW(Sheet::GetListInt(c.text, ';'), CellError) << "cell '" << c.text << "'";
    }
}

// Blanks around an item are dropped, but an item with nothing left is an error, so "1;2;" fails on
// its empty third item. NULL counts only as the exact whole cell: "null" and " NULL" are read as
// items and fail. The range is that of int32: 2147483647 passes and 2147483648, one more, throws.
INSTANTIATE_TEST_SUITE_P(
    Cells, IntListCells,
    testing::Values(
        IntListCase{"NULL", std::vector<int32_t>{}}, IntListCase{"", std::vector<int32_t>{}},
        IntListCase{"3", std::vector<int32_t>{3}}, IntListCase{"1;2;3", std::vector<int32_t>{1, 2, 3}},
        IntListCase{" 4 ; 5", std::vector<int32_t>{4, 5}}, IntListCase{"-7;+8", std::vector<int32_t>{-7, 8}},
        IntListCase{"2147483647;-2147483648", std::vector<int32_t>{2147483647, INT32_MIN}},
        IntListCase{"\t9\r\n", std::vector<int32_t>{9}}, IntListCase{"1;2;", std::nullopt},
        IntListCase{"1;;2", std::nullopt}, IntListCase{";", std::nullopt}, IntListCase{"null", std::nullopt},
        IntListCase{" NULL", std::nullopt}, IntListCase{"2147483648", std::nullopt},
        IntListCase{"1.5", std::nullopt}, IntListCase{"1e2", std::nullopt}, IntListCase{"x", std::nullopt},
        IntListCase{"1 2", std::nullopt}, IntListCase{"+-1", std::nullopt}, IntListCase{"--1", std::nullopt},
        IntListCase{"   ", std::nullopt}, IntListCase{"0x10", std::nullopt}));

struct FloatListCase {
    const char* text;
    std::optional<std::vector<float>> expected;
};

void PrintTo(const FloatListCase& c, std::ostream* os) {
    *os << "'" << c.text << "'";
}

class FloatListCells : public testing::TestWithParam<FloatListCase> {};

TEST_P(FloatListCells, ParseOrFail) {
    const auto& c = GetParam();
    if (c.expected) {
        // The comparison is exact, without a tolerance, so the parser must arrive at the same
        // float32 value as the literal.
        EXPECT_EQ(Sheet::GetListFloat(c.text, ';'), *c.expected) << "cell '" << c.text << "'";
    } else {
        EXPECT_THROW(Sheet::GetListFloat(c.text, ';'), CellError) << "cell '" << c.text << "'";
    }
}

// The two ends of the range differ: 1e-60 is too small and becomes 0, while 1e40 is too large and
// throws. A point needs a digit on at least one side, so ".25" and "4." pass and "." fails. An
// exponent needs digits, so "1e" fails.
INSTANTIATE_TEST_SUITE_P(
    Cells, FloatListCells,
    testing::Values(FloatListCase{"0.5;1;2e1", std::vector<float>{0.5f, 1.0f, 20.0f}},
                    FloatListCase{"NULL", std::vector<float>{}}, FloatListCase{"", std::vector<float>{}},
                    FloatListCase{"-2; 3E2 ;.25;4.", std::vector<float>{-2.0f, 300.0f, 0.25f, 4.0f}},
                    FloatListCase{"0.1", std::vector<float>{0.1f}},
                    FloatListCase{"+1.5e-1", std::vector<float>{0.15f}},
                    FloatListCase{"1e-60", std::vector<float>{0.0f}}, FloatListCase{"1;", std::nullopt},
                    FloatListCase{"1;;2", std::nullopt}, FloatListCase{"nan", std::nullopt},
                    FloatListCase{"inf", std::nullopt}, FloatListCase{"1e40", std::nullopt},
                    FloatListCase{"1e", std::nullopt}, FloatListCase{".", std::nullopt},
                    FloatListCase{"1,5", std::nullopt}, FloatListCase{"0x1p3", std::nullopt}));

struct MapCase {
    const char* text;
    // A vector of pairs rather than a map, because a sorted map would hide a wrong order:
    // "9;1|3;2|5;3" must come out as 9, 3, 5.
    std::optional<std::vector<std::pair<int32_t, int32_t>>> expected;  // in enumeration order
};

void PrintTo(const MapCase& c, std::ostream* os) {
    *os << "'" << c.text << "'";
}

class MapCells : public testing::TestWithParam<MapCase> {};

TEST_P(MapCells, ParseOrFail) {
    const auto& c = GetParam();
    if (!c.expected) {
        EXPECT_THROW(Sheet::GetDictIntInt(c.text, '|', ';'), CellError) << "cell '" << c.text << "'";
        return;
    }
    const OrderedMap<int32_t, int32_t> map = Sheet::GetDictIntInt(c.text, '|', ';');
    // Copying through the iterators lets one comparison check the number of entries, their order
    // and their values.
    const std::vector<std::pair<int32_t, int32_t>> entries(map.begin(), map.end());
    EXPECT_EQ(entries, *c.expected) << "cell '" << c.text << "'";
    // Iteration alone does not prove that lookup works, so each expected key is also searched for.
    // The assertion leaves the test at the first key that is not found.
    for (const auto& [key, value] : *c.expected) ASSERT_NE(map.find(key), nullptr) << key;
}

using Pairs = std::vector<std::pair<int32_t, int32_t>>;
// An empty entry gives key 0 and value 0, so "" yields one pair and "1;2|" ends with {0, 0}. That
// is also why "|" fails: its two empty entries both have key 0. A missing value reads as 0 in "7",
// but the empty one after the separator in "1;" is an error. Parts after the second are ignored,
// and NULL has no special meaning in a map.
INSTANTIATE_TEST_SUITE_P(Cells, MapCells,
                         testing::Values(MapCase{"", Pairs{{0, 0}}}, MapCase{"7", Pairs{{7, 0}}},
                                         MapCase{"101;5;9", Pairs{{101, 5}}},
                                         MapCase{"101;5|102;3", Pairs{{101, 5}, {102, 3}}},
                                         MapCase{"9;1|3;2|5;3", Pairs{{9, 1}, {3, 2}, {5, 3}}},
                                         MapCase{";4", Pairs{{0, 4}}}, MapCase{" 2 ; 6 ", Pairs{{2, 6}}},
                                         MapCase{"101;5|101;2", std::nullopt}, MapCase{"|", std::nullopt},
                                         MapCase{"NULL", std::nullopt}, MapCase{"1;x", std::nullopt},
                                         MapCase{"a;1", std::nullopt}, MapCase{"1;2|", Pairs{{1, 2}, {0, 0}}},
                                         MapCase{"1;", std::nullopt}, MapCase{" ;1", std::nullopt}));

// Positions in the messages count from 1, so the x in "1;x;3" is item 2. The whole cell is quoted
// as well.
TEST(CellErrors, NameTheItemAndTheCell) {
    try {
        Sheet::GetListInt("1;x;3", ';');
        // Reached only when the call did not throw; it records the failure and leaves the test.
        FAIL() << "no error";
    } catch (const CellError& e) {
        EXPECT_STREQ(e.what(), "item 2 of '1;x;3': 'x' is not a whole number");
    }
    try {
        Sheet::GetDictIntInt("4;1|4;2", '|', ';');
        FAIL() << "no error";
    } catch (const CellError& e) {
        EXPECT_STREQ(e.what(), "entry 2 of '4;1|4;2': key 4 is already in the map");
    }
}

TEST(CellFloats, RoundLikeTheFloatParserOfTheFormat) {
    // Nearest float32, not the float nearest to the double nearest to the text.
    EXPECT_EQ(Sheet::parseFloat("0.1"), 0.1f);
    // 16777217 is 2^24 + 1, halfway between the neighbouring floats 16777216 and 16777218. The tie
    // goes to the even one, 16777216.
    EXPECT_EQ(Sheet::parseFloat("16777217"), 16777216.0f);
    // The largest finite float32 written in short form; it must not be taken for an overflow.
    EXPECT_EQ(Sheet::parseFloat("3.4028235e38"), 3.4028235e38f);
    // Negative zero equals positive zero, so an equality check would miss a lost sign. Hence the
    // look at the sign bit.
    EXPECT_TRUE(std::signbit(Sheet::parseFloat("-1e-60")));
}

}  // namespace
