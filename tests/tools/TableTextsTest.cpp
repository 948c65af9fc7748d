// `tablegen texts`: the rows of a language table that the game compiles in.
#include <gtest/gtest.h>

#include <sstream>

#include "TablesFixture.h"
#include "platform/files/Files.h"
#include "tablegen/TableTexts.h"

namespace {

using tablegen::cppLiteral;

// Control bytes become octal escapes, which end after three digits: byte 1 followed by "7" is
// written \0017 and reads back as two characters, where a hex escape would run on into the 7. The
// input is joined from two strings for the same reason. UTF-8 text passes through unchanged.
TEST(CppLiteral, EscapesWhatWouldEndOrBendTheLiteralAndKeepsTheRest) {
    const struct {
        std::string text;
        std::string literal;
    } cases[] = {
        {"Plain text.", "\"Plain text.\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        // A control byte followed by a digit: the escape must not swallow the digit.
        {std::string("a\x01") + "7", "\"a\\0017\""},
        {"line\nnext\ttab\r", "\"line\\012next\\011tab\\015\""},
        {"启动失败：“数据”", "\"启动失败：“数据”\""},
    };
    for (const auto& c : cases) EXPECT_EQ(cppLiteral(c.text), c.literal) << c.text;
}

class TableTexts : public tooltest::TablesFolder {
protected:
    // Writes the table, then runs the command for the ids from first to last and returns its exit
    // code. Both streams are emptied first, so err holds the messages of this run alone when a
    // test calls it repeatedly.
    int run(const std::string& tsv, int first, int last) {
        writeFile(dir / "Lang.tsv", tsv);
        out.str("");
        err.str("");
        return tablegen::runTexts((dir / "Lang.tsv").string(), first, last, "texts::rows", header().string(),
                                  out, err);
    }
    // Placed beside the tables folder, not in it, and removed with root at the end of the test.
    std::filesystem::path header() const { return root / "Rows.h"; }
    std::ostringstream out, err;
};

TEST_F(TableTexts, WritesTheRowsOfTheRangeInTableOrder) {
    // Row 352 stands before 350 to show that rows are not sorted by id. The doubled quotes in its
    // cell stand for single ones, which are then escaped in the C++ literal. IDs 1 and 450 lie
    // outside 350 to 449.
    ASSERT_EQ(
        run("ID\tCN\tEN\n1\t一\tone\n352\t二\t\"two, \"\"quoted\"\"\"\n350\t三 \tthree\n450\t四\tfour\n", 350,
            449),
        0)
        << err.str();
    const std::string text = platform::Files::readFile(header());
    EXPECT_NE(text.find("namespace texts::rows {"), std::string::npos) << text;
    const auto two = text.find("{352, \"二\", \"two, \\\"quoted\\\"\"},");
    const auto three = text.find("{350, \"三 \", \"three\"},");
    EXPECT_NE(two, std::string::npos) << text;
    EXPECT_NE(three, std::string::npos) << "the trailing blank is part of the text\n" << text;
    EXPECT_LT(two, three) << "the table's order";
    // Searches the whole header, so the word must not occur in any fixed text that is generated
    // around the rows either.
    EXPECT_EQ(text.find("one"), std::string::npos) << "below the range";
    EXPECT_EQ(text.find("four"), std::string::npos) << "above the range";
}

// Row numbers here count the header as row 1, so the first data row is row 2 and the repeated 350
// is found in row 4.
TEST_F(TableTexts, RefusesWhatItCannotTrustAndWritesNothing) {
    const struct {
        const char* name;
        const char* tsv;
        const char* says;
    } cases[] = {
        {"another table's header", "ID\tText\n350\tx\n", "the header is not ID, CN, EN"},
        {"an id that is no number", "ID\tCN\tEN\n35x\ta\tb\n", "row 2: not an id and two texts"},
        {"a row with one text", "ID\tCN\tEN\n350\ta\n", "row 2: not an id and two texts"},
        {"a repeated id", "ID\tCN\tEN\n350\ta\tb\n351\tc\td\n350\te\tf\n", "row 4: id 350 repeats"},
        {"no row in the range", "ID\tCN\tEN\n1\ta\tb\n", "no row with an id from 350 to 449"},
    };
    for (const auto& c : cases) {
        // The cases share one folder, so a header left from an earlier case would spoil the check
        // that this run wrote none.
        std::filesystem::remove(header());
        EXPECT_EQ(run(c.tsv, 350, 449), 1) << c.name;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << c.name << ": " << err.str();
        EXPECT_FALSE(std::filesystem::exists(header())) << c.name;
    }
}

}  // namespace
