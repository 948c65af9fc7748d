#pragma once
// Tab-separated design tables as spreadsheets save them: rows end with "\n" or "\r\n", cells are
// cut at tabs, and a cell that starts with '"' is quoted (it may hold tabs, line breaks and ""
// for a quote). A UTF-8 byte-order mark at the start is skipped. Rows whose cells are all empty
// are dropped; row numbers are the spreadsheet's (the header is row 1).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tablegen {

struct TsvRow {
    int number = 0;
    std::vector<std::string> cells;
};

class TsvError : public std::runtime_error {
public:
    TsvError(int row, int column, const std::string& message);
    int row() const { return mRow; }
    int column() const { return mColumn; }

private:
    int mRow;
    int mColumn;
};

std::vector<TsvRow> parseTsv(std::string_view text);

}  // namespace tablegen
