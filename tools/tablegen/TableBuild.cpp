/*
 * Turns a folder of design tables into the byte image of Config.data, gathering problems as text
 * instead of stopping at the first bad cell. buildTables reports .tsv files that match no table,
 * then runs buildTable per manager; those calls append to one payload, so the order of the loops
 * is the file's layout. Inside buildTable, Record::Fields runs with two visitors: NameCollector
 * learns the expected header, and RowWriter converts a row's cells in that same order. Rejected
 * rows and tables only add to errors, so callers must look there before using bytes.
 */
#include "tablegen/TableBuild.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "data/ConfigManagers.h"
#include "data/SheetGenCommonFunc.h"
#include "platform/files/Files.h"
#include "platform/text/Utf8.h"
#include "tablegen/Tsv.h"

namespace tablegen {
namespace {

namespace fs = std::filesystem;
using data::SheetGenCommonFunc::GetDictIntInt;
using data::SheetGenCommonFunc::GetListFloat;
using data::SheetGenCommonFunc::GetListInt;
using data::SheetGenCommonFunc::parseFloat;
using data::SheetGenCommonFunc::parseInt;

// Collects a record's field names in wire order.
struct NameCollector {
    std::vector<std::string> names;
    // The value is ignored, so one template serves numbers, texts, lists and maps alike.
    template <typename T>
    void operator()(const char* name, T&) {
        names.emplace_back(name);
    }
};

std::string lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // UTF-8 bytes can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Turns one row's cells into wire bytes, field by field, by the field's type. A cell that does
// not fit its field throws data::CellError with the reason.
class RowWriter {
public:
    RowWriter(data::BinaryWriter& writer, const std::vector<std::string>& cells)
        : mWriter(writer), mCells(cells) {}

    const char* currentField() const { return mField; }
    int currentColumn() const { return mColumn; }
    int32_t id() const { return mId; }
    int32_t lv() const { return mLv; }

    // ID and Lv are kept as well as written, since buildTable needs them for its duplicate test
    // once the row is done. A record without an Lv field leaves lv() at 0.
    void operator()(const char* name, int32_t&) {
        const std::string& cell = next(name);
        if (cell.empty()) throw data::CellError("empty cell, an int32 is needed");
        const int32_t value = parseInt(cell);
        if (std::string_view(name) == "ID") mId = value;
        if (std::string_view(name) == "Lv") mLv = value;
        mWriter.writeInt32(value);
    }
    void operator()(const char* name, float&) {
        const std::string& cell = next(name);
        if (cell.empty()) throw data::CellError("empty cell, a float32 is needed");
        mWriter.writeFloat(parseFloat(cell));
    }
    void operator()(const char* name, bool&) {
        // Letter case is ignored: TRUE becomes true and is accepted, while yes reaches the throw,
        // which quotes the cell as it was typed.
        const std::string value = lower(next(name));
        if (value == "true" || value == "1") {
            mWriter.writeBoolean(true);
        } else if (value == "false" || value == "0") {
            mWriter.writeBoolean(false);
        } else {
            throw data::CellError("'" + mCells[mColumn - 1] + "' is not a bool (true, false, 1 or 0)");
        }
    }
    // Unlike the numbers, a text may be empty and is then written as an empty string.
    void operator()(const char* name, std::string&) { writeText(next(name)); }
    // The parsed list is dropped: the call matters only for the error it raises on a bad cell, and
    // the wire carries the cell's own text unchanged. The float list and the int map work the same
    // way.
    void operator()(const char* name, data::IntList&) {
        const std::string& cell = next(name);
        GetListInt(cell, ';');
        writeText(cell);
    }
    void operator()(const char* name, data::FloatList&) {
        const std::string& cell = next(name);
        GetListFloat(cell, ';');
        writeText(cell);
    }
    void operator()(const char* name, data::IntMap&) {
        const std::string& cell = next(name);
        GetDictIntInt(cell, '|', ';');
        writeText(cell);
    }

private:
    // Records the field and column before any conversion, so that after a throw currentField and
    // currentColumn point at the failing cell. The first call returns mCells[0] and leaves mColumn
    // at 1. Relies on buildTable having matched the cell count to the field count.
    const std::string& next(const char* name) {
        mField = name;
        return mCells[mColumn++];
    }
    void writeText(const std::string& text) {
        if (!platform::isValidUtf8(text)) throw data::CellError("the text is not valid UTF-8");
        mWriter.writeString(text);
    }

    // Both are references, so the output writer and the row's cells must outlive this object.
    data::BinaryWriter& mWriter;
    const std::vector<std::string>& mCells;
    const char* mField = "";
    int mColumn = 0;  // after next(): the 1-based column of the current cell
    int32_t mId = 0;
    int32_t mLv = 0;
};

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Appends one table to writer as a record count followed by the records' bytes. Each return path
// has written a count, which keeps the tables behind it in position.
template <typename Manager>
void buildTable(const fs::path& dir, data::BinaryWriter& writer, BuildResult& result) {
    using Record = typename Manager::Record;
    const fs::path file = dir / (std::string(Record::TableName) + ".tsv");
    const std::string where = file.string();
    NameCollector collector;
    // Fields needs an instance to walk; the values of this one are not used.
    Record probe;
    Record::Fields(probe, collector);
    const auto& fields = collector.names;

    // A table that cannot be read still takes its place in the file as an empty table, so the
    // other tables are checked too.
    std::vector<TsvRow> rows;
    try {
        if (!fs::exists(file))
            throw std::runtime_error(std::string("missing; the table ") + Record::TableName +
                                     " needs this file");
        rows = parseTsv(platform::Files::readFile(file));
        if (rows.empty()) throw std::runtime_error("no header row; expected: " + joined(fields));
    } catch (const std::exception& e) {
        result.errors.push_back(where + ": " + e.what());
        writer.writeInt32(0);
        return;
    }
    // The match is exact in spelling, letter case, order and number of names, because cells are
    // later taken by position alone.
    if (rows.front().cells != fields) {
        result.errors.push_back(where + ": row " + std::to_string(rows.front().number) +
                                ": the header must name the fields in this order: " + joined(fields) +
                                " (found: " + joined(rows.front().cells) + ")");
        writer.writeInt32(0);
        return;
    }

    // The count goes in front of the rows but is known only after the last one, so the rows
    // collect here first.
    data::MemoryStream body;
    data::BinaryWriter bodyWriter(body);
    int32_t count = 0;
    std::map<std::pair<int32_t, int32_t>, int> firstRow;  // (ID, Lv) or (ID, 0) to its row
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const TsvRow& row = rows[r];
        // Messages use row.number, not r, because blank rows were dropped: if row 3 is blank,
        // rows[2] is row 4.
        const std::string at = where + ": row " + std::to_string(row.number);
        if (row.cells.size() != fields.size()) {
            result.errors.push_back(at + ": " + std::to_string(row.cells.size()) + " cells, the header has " +
                                    std::to_string(fields.size()));
            continue;
        }
        // Each row gets its own buffer, so one that fails halfway leaves no partial bytes in body.
        data::MemoryStream rowBytes;
        data::BinaryWriter rowWriter(rowBytes);
        RowWriter cells(rowWriter, row.cells);
        try {
            Record record;
            Record::Fields(record, cells);
        } catch (const data::CellError& e) {
            result.errors.push_back(at + ", column " + std::to_string(cells.currentColumn()) + " (" +
                                    cells.currentField() + "): " + e.what());
            continue;
        }
        // With IsMap the ID alone must be unique: ID 7 at Lv 1 and at Lv 2 both give (7, 0), and
        // the second is rejected. Otherwise the keys are (7, 1) and (7, 2) and both rows stay.
        // Rows that failed conversion never get here, so they claim no key.
        const auto key = std::make_pair(cells.id(), Manager::IsMap ? 0 : cells.lv());
        const auto [it, added] = firstRow.emplace(key, row.number);
        if (!added) {
            const std::string what =
                Manager::IsMap ? "ID " + std::to_string(key.first)
                               : "ID " + std::to_string(key.first) + " with Lv " + std::to_string(key.second);
            result.errors.push_back(at + ", column 1 (ID): " + what + " is already on row " +
                                    std::to_string(it->second));
            continue;
        }
        body.write(rowBytes.bytes());
        ++count;
    }
    // Counts only the accepted rows, so it agrees with the bytes in body even when other rows were
    // rejected.
    writer.writeInt32(count);
    writer.writeRaw(body.bytes());
    result.summary.push_back(std::string(Record::TableName) + ": " + std::to_string(count) + " rows");
}

}  // namespace

BuildResult buildTables(const fs::path& dir) {
    BuildResult result;
    if (!fs::is_directory(dir)) {
        result.errors.push_back(dir.string() + ": not a folder of design tables");
        return result;
    }
    std::set<std::string> known;
    // The expected file names come from the managers themselves, so a newly registered table is
    // known here without a second list.
    data::forEachDataTable([&](auto& manager) {
        known.insert(std::string(std::remove_reference_t<decltype(manager)>::Record::TableName) + ".tsv");
    });
    std::vector<std::string> unknown;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".tsv" && !known.contains(name)) unknown.push_back(name);
    }
    // Directory iteration has no specified order; sorting keeps the error list the same from run
    // to run.
    std::sort(unknown.begin(), unknown.end());
    for (const auto& name : unknown) {
        result.errors.push_back((dir / name).string() +
                                ": not a table of Config.data (the tables are the record "
                                "names, e.g. EnemyConfigCfg.tsv)");
    }

    data::MemoryStream payload;
    data::BinaryWriter writer(payload);
    data::forEachTable(
        [&](auto& manager) { buildTable<std::remove_reference_t<decltype(manager)>>(dir, writer, result); });
    // The extra tables after the thirteen, each after its name (see data/ConfigManager.h).
    data::forEachExtraTable([&](auto& manager) {
        using Manager = std::remove_reference_t<decltype(manager)>;
        // The name goes out before buildTable runs, so it is followed by a count even if the
        // table's file is missing.
        writer.writeRaw(Manager::Record::TableName);
        buildTable<Manager>(dir, writer, result);
    });

    data::MemoryStream file;
    data::BinaryWriter fileWriter(file);
    // The prefix holds the payload's size without the prefix itself, which is why the payload is
    // finished in its own stream first.
    fileWriter.writeInt32(static_cast<int32_t>(payload.size()));
    fileWriter.writeRaw(payload.bytes());
    result.bytes = file.bytes();
    return result;
}

}  // namespace tablegen
