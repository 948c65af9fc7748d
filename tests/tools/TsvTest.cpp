// Reading design tables saved by a spreadsheet.
#include <gtest/gtest.h>

#include "tablegen/Tsv.h"

namespace {

using tablegen::parseTsv;
using tablegen::TsvError;
using Cells = std::vector<std::string>;

// Keeps only the cells; tests of row numbers call parseTsv directly.
std::vector<Cells> cellsOf(const std::string& text) {
    std::vector<Cells> out;
    for (const auto& row : parseTsv(text)) out.push_back(row.cells);
    return out;
}

TEST(Tsv, CutsRowsAndCellsKeepingEmptyCellsAndBlanks) {
    EXPECT_EQ(cellsOf("a\tb\n1\t\n"), (std::vector<Cells>{{"a", "b"}, {"1", ""}}));
    // The last row counts without a line break, and '\r' goes with the line end, while blanks
    // around a cell stay.
    EXPECT_EQ(cellsOf("a\tb\r\n 1 \t2"), (std::vector<Cells>{{"a", "b"}, {" 1 ", "2"}}));
    // The three leading bytes are the UTF-8 byte order mark. Left in, they would become part of
    // the first field name.
    EXPECT_EQ(cellsOf("\xEF\xBB\xBFID\n"), (std::vector<Cells>{{"ID"}}));
}

TEST(Tsv, QuotedCellsHoldTabsLineBreaksAndQuotes) {
    EXPECT_EQ(cellsOf("1\t\"a\tb\nc\"\t\"say \"\"hi\"\"\"\n"),
              (std::vector<Cells>{{"1", "a\tb\nc", "say \"hi\""}}));
    EXPECT_EQ(cellsOf("\"\"\tx\n"), (std::vector<Cells>{{"", "x"}}));
    EXPECT_EQ(cellsOf("x\t\"\"\n"), (std::vector<Cells>{{"x", ""}}));
    EXPECT_EQ(cellsOf("a\"b\tc\n"), (std::vector<Cells>{{"a\"b", "c"}})) << "a quote inside a cell is text";
}

TEST(Tsv, RowNumbersAreTheSpreadsheetsAndBlankRowsAreDropped) {
    // Row 2 is blank and row 3 has only empty cells; both are dropped but still counted, so 'x' is
    // row 4. The quoted cell spans two lines yet is one row, 5, which makes 'y' row 6.
    const auto rows = parseTsv("h\n\n\t\nx\n\"two\nlines\"\ny\n");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[1].number, 4);
    EXPECT_EQ(rows[2].number, 5);
    EXPECT_EQ(rows[3].number, 6);
}

TEST(Tsv, BrokenQuotingNamesRowAndColumn) {
    try {
        parseTsv("h\tx\n1\t\"open\n");
        FAIL() << "no error";
    } catch (const TsvError& e) {
        EXPECT_EQ(e.row(), 2);
        EXPECT_EQ(e.column(), 2);
    }
    // Text after a closing quote is refused, not joined to the cell.
    EXPECT_THROW(parseTsv("\"a\"b\n"), TsvError);
}

}  // namespace
