// Round trip: design tables -> build -> load -> dump -> JSON, compared cell by cell with what
// the table text says, on the fixture and on the game's own design tables.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TablesFixture.h"
#include "data/ConfigManager.h"
#include "data/ConfigManagers.h"
#include "data/SheetGenCommonFunc.h"
#include "platform/files/Files.h"
#include "tablegen/TableBuild.h"
#include "tablegen/TableDump.h"
#include "tablegen/Tsv.h"

namespace {

namespace fs = std::filesystem;
namespace Sheet = data::SheetGenCommonFunc;
using json = nlohmann::ordered_json;
using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// What a cell must come back as in the dump, by the field's type.
class CellExpectation {
public:
    // Both the cell and the JSON value are kept by reference, so they must outlive this object;
    // expectRoundTrip creates and calls it within one expression, which satisfies that.
    CellExpectation(const std::string& cell, const json& value, std::string where)
        : mCell(cell), mValue(value), mWhere(std::move(where)) {}

    // The unnamed reference only selects the overload by the field's C++ type and is never read.
    // The value is taken as 64 bits, so a dumped number beyond the 32-bit range shows up as a
    // mismatch instead of being narrowed first.
    void operator()(const char*, int32_t&) const {
        EXPECT_EQ(mValue.get<int64_t>(), Sheet::parseInt(mCell)) << mWhere;
    }
    void operator()(const char*, float&) const { expectFloat(mValue, Sheet::parseFloat(mCell)); }
    // True is expected for "true" in any letter case and for "1", so the fixture's TRUE counts as
    // true; other text, an empty cell included, must come back false.
    void operator()(const char*, bool&) const {
        std::string lower = mCell;
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast to unsigned char.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(mValue.get<bool>(), lower == "true" || lower == "1") << mWhere;
    }
    void operator()(const char*, std::string&) const {
        EXPECT_EQ(mValue.get<std::string>(), mCell) << mWhere;
    }
    void operator()(const char*, data::IntList&) const {
        EXPECT_EQ(mValue.get<std::vector<int32_t>>(), Sheet::GetListInt(mCell, ';')) << mWhere;
    }
    void operator()(const char*, data::FloatList&) const {
        const auto expected = Sheet::GetListFloat(mCell, ';');
        // A length mismatch ends this check here, because the loop below indexes the JSON array by
        // the expected count.
        ASSERT_EQ(mValue.size(), expected.size()) << mWhere;
        for (std::size_t i = 0; i < expected.size(); ++i) expectFloat(mValue[i], expected[i]);
    }
    // A map must be dumped as an array of two-element arrays: the cell "1;2|5;1" has to come back
    // as [[1,2],[5,1]], in the order in which the parsed map iterates.
    void operator()(const char*, data::IntMap&) const {
        Pairs expected;
        for (const auto& entry : Sheet::GetDictIntInt(mCell, '|', ';')) expected.push_back(entry);
        EXPECT_EQ(mValue.get<Pairs>(), expected) << mWhere;
    }

private:
    // JSON numbers are read as double and narrowed to float, then compared exactly with no
    // tolerance, so the dump has to write enough digits to restore the same float. The type is
    // asserted first because get would throw on a null or a string.
    void expectFloat(const json& value, float expected) const {
        ASSERT_TRUE(value.is_number()) << mWhere;
        EXPECT_EQ(static_cast<float>(value.get<double>()), expected) << mWhere;
    }
    const std::string& mCell;
    const json& mValue;
    std::string mWhere;
};

// Builds DIR, dumps it, and compares every record with its table row.
void expectRoundTrip(const fs::path& dir) {
    const auto built = tablegen::buildTables(dir);
    ASSERT_TRUE(built.errors.empty()) << built.errors.front();
    // The loaded tables are shared by the whole process and dumpTables takes no argument, so rows
    // from an earlier test are cleared before the new bytes are loaded.
    data::ConfigManager::Clear();
    data::ConfigManager::LoadConfigBytes(built.bytes);
    const json dump = json::parse(tablegen::dumpTables());
    // One entry per design table; goodTables() has the same 18, so adding a table means changing
    // both.
    ASSERT_EQ(dump.size(), 18u);

    std::vector<std::string> tableNames;
    for (const auto& [name, records] : dump.items()) tableNames.push_back(name);
    std::size_t tables = 0;
    // The generic lambda is instantiated once per manager type, which gives it the matching
    // Record. An ASSERT inside it leaves only the current call, so the remaining tables are still
    // compared.
    data::forEachDataTable([&](auto& manager) {
        using Record = typename std::remove_reference_t<decltype(manager)>::Record;
        const auto rows =
            tablegen::parseTsv(platform::Files::readFile(dir / (std::string(Record::TableName) + ".tsv")));
        const json& records = dump.at(Record::TableName);
        ASSERT_EQ(records.size(), rows.size() - 1) << Record::TableName;
        EXPECT_EQ(tableNames.at(tables), Record::TableName) << "tables in file order";
        ++tables;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const json& record = records[r - 1];
            std::size_t column = 0;
            std::vector<std::string> names;
            // The probe carries no data to compare; its fields only give Record::Fields something
            // to visit, so that their types pick the right check.
            Record probe;
            Record::Fields(probe, [&](const char* name, auto& field) {
                names.emplace_back(name);
                const std::string where =
                    std::string(Record::TableName) + " row " + std::to_string(rows[r].number) + " " + name;
                ASSERT_TRUE(record.contains(name)) << where;
                // The running column index pairs cells with fields by position, so the columns of
                // the table must stand in the order in which Record::Fields visits them.
                CellExpectation(rows[r].cells[column++], record.at(name), where)(name, field);
            });
            // This comparison of key order works because ordered_json keeps keys as they stand in
            // the text; the plain json type would sort them.
            std::vector<std::string> keys;
            for (const auto& [key, value] : record.items()) keys.push_back(key);
            EXPECT_EQ(keys, names) << "fields in wire order";
        }
    });
}

using DumpRoundTrip = tooltest::TablesFolder;

TEST_F(DumpRoundTrip, FixtureTablesComeBackCellForCell) {
    auto tables = tooltest::goodTables();
    // These values strain float printing: a decimal with no exact binary form, a small exponent,
    // the largest finite float and the float nearest to minus one third.
    tables["AttriSkillUpdateCfg"] =
        "ID\tLv\tValue\n1\t1\t0.1\n1\t2\t1e-7\n1\t3\t3.4028235e38\n1\t4\t-0.333333343\n";
    // Line breaks and tabs inside quoted cells, quotes, backslashes and a control byte all have to
    // survive both the table format and JSON escaping.
    tables["LanguageCfg"] = "ID\tCN\tEN\n100\t\"多行\n文本\"\t\"tab\there\"\n101\t\\\"\\\\\tctrl\x01\n";
    write(tables);
    expectRoundTrip(dir);
}

TEST(DumpRoundTripDesign, TheGamesTablesComeBackCellForCell) {
    const fs::path dir = fs::path(GAME_DESIGN_TABLES);
    if (!fs::exists(dir / "LanguageCfg.tsv")) GTEST_SKIP() << "no design tables yet";
    // Built once ahead of expectRoundTrip, which builds again and would fail on errors; here
    // tables that do not build skip the test instead.
    const auto built = tablegen::buildTables(dir);
    if (!built.errors.empty()) GTEST_SKIP() << "the design tables do not build: " << built.errors.front();
    expectRoundTrip(dir);
}

}  // namespace
