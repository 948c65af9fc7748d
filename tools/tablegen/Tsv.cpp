/*
 * Splits the text into rows of cells in one pass, with cell and row holding what is not finished
 * yet. Tabs move cell into row, and line ends hand row to endRow, which stores or drops it. Broken
 * quoting throws a TsvError with the position, and no rows are returned.
 */
#include "tablegen/Tsv.h"

#include <algorithm>

namespace tablegen {

TsvError::TsvError(int row, int column, const std::string& message)
    : std::runtime_error("row " + std::to_string(row) + ", column " + std::to_string(column) + ": " +
                         message),
      mRow(row),
      mColumn(column) {}

std::vector<TsvRow> parseTsv(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<TsvRow> rows;
    TsvRow row{1, {}};
    std::string cell;
    std::size_t i = 0;
    const auto endRow = [&] {
        row.cells.push_back(std::move(cell));
        cell.clear();
        const bool blank =
            std::all_of(row.cells.begin(), row.cells.end(), [](const auto& c) { return c.empty(); });
        // Moving the row out leaves its int number readable, so the next line can count on from
        // it. Dropped rows are counted too, but line breaks inside quotes are not.
        if (!blank) rows.push_back(std::move(row));
        row = TsvRow{row.number + 1, {}};
    };
    while (i < text.size()) {
        // A quote opens a quoted cell only while the cell is empty; in a"b it is plain text.
        const bool cellStart = cell.empty();
        const char c = text[i];
        if (cellStart && c == '"') {
            const int column = static_cast<int>(row.cells.size()) + 1;
            ++i;
            for (;;) {
                if (i >= text.size()) throw TsvError(row.number, column, "quoted cell has no closing '\"'");
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell.push_back(text[i++]);
            }
            if (i < text.size() && text[i] != '\t' && text[i] != '\n' && text[i] != '\r') {
                throw TsvError(row.number, column, "text after the closing '\"' of a quoted cell");
            }
            // A quoted empty cell must still count as a cell; the separator below ends it.
            if (cell.empty() && i < text.size() && text[i] == '\t') {
                row.cells.emplace_back();
                ++i;
            }
            continue;
        }
        if (c == '\t') {
            row.cells.push_back(std::move(cell));
            cell.clear();
            ++i;
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            i += c == '\r' ? 2 : 1;
            endRow();
        } else {
            // A '\r' without a following '\n' also ends up here as cell text.
            cell.push_back(c);
            ++i;
        }
    }
    // Ends a last row that has no line break; after a final line break both are empty and no row
    // is added.
    if (!cell.empty() || !row.cells.empty()) endRow();
    return rows;
}

}  // namespace tablegen
