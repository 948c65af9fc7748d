// tablegen build: good tables round-trip through the reader and the dump; each kind of broken
// table is refused with its file, row and column.
#include <gtest/gtest.h>

#include "TablesFixture.h"
#include "data/ConfigManager.h"
#include "data/ConfigManagers.h"
#include "tablegen/TableBuild.h"
#include "tablegen/TableDump.h"

namespace {

using tablegen::buildTables;
using tooltest::goodTables;
using TableBuild = tooltest::TablesFolder;

// Takes the whole path once: text files, buildTables, LoadConfigBytes into the managers behind
// Instance(), then lookups by key. One field of each cell kind is compared: text, list of ints,
// list of floats, bool, number and map.
TEST_F(TableBuild, GoodTablesLoadBackFieldForField) {
    write(goodTables());
    const auto result = buildTables(dir);
    // Stops the test before unusable bytes are loaded. The message after << is evaluated only when
    // the assertion fails, so front() is never called on an empty list.
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    data::ConfigManager::LoadConfigBytes(result.bytes);

    const auto* prop = data::BattlePropsCfgMgr::Instance().GetDataByID(2);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->PrefabName, "Props_Boom");
    EXPECT_EQ(prop->UnlockCosts, (data::IntList{0, 50, 100, 200, 400}));
    EXPECT_EQ(prop->Params, (data::FloatList{1, 1.5f, 2, 2.5f, 3}));
    EXPECT_EQ(prop->UnlockLevel, 2);
    const auto* ninja = data::EnemyConfigCfgMgr::Instance().GetDataByID(5);
    ASSERT_NE(ninja, nullptr);
    // The Ninja row spells the cell TRUE while the Grunt row has false, so this also shows that
    // upper case is read as a bool.
    EXPECT_TRUE(ninja->IsBoss);
    EXPECT_EQ(ninja->AttackRange, 9);
    const auto* wave = data::WaveConfigCfgMgr::Instance().GetDataByID(102);
    ASSERT_NE(wave, nullptr);
    // The cell is '1;2|5;1': '|' parts the entries and ';' parts key from value. That gives {1, 2}
    // and {5, 1}, in cell order.
    ASSERT_EQ(wave->CfgDetail.size(), 2u);
    EXPECT_EQ(wave->CfgDetail[1], (std::pair<int32_t, int32_t>{5, 1}));
    EXPECT_EQ(data::LanguageCommonCfgMgr::Instance().GetDataByID(1)->EN, "Chapter ")
        << "texts keep their blanks";
    EXPECT_EQ(data::LanguageCfgMgr::Instance().GetDataByID(100)->CN, "名字");
    EXPECT_EQ(data::LvConfigCfgMgr::Instance().Dict().size(), 8u);
    // All three rows of this table have ID 1, so the ID alone does not name a row. ID 1 with Lv 3
    // picks the last one, whose Hp is 120.
    EXPECT_EQ(data::PlayerUpdateCfgMgr::Instance().GetDataByIDAndLv(1, 3)->Hp, 120);
}

// The replaced tables have their rows and map keys out of order on purpose. A dump that sorted by
// ID, Lv or map key would fail here.
TEST_F(TableBuild, DumpPrintsRecordsInStoreOrderWithShortestFloats) {
    auto tables = goodTables();
    // The first CN cell is quoted and ends in a doubled quote, so its value is the two characters
    // and one '"'. The EN cell ends in a single backslash. The dump must escape both for JSON.
    tables["LanguageCfg"] = "ID\tCN\tEN\n7\t\"引号\"\"\"\tTab\\\n3\tb\tc\n";
    tables["AttriSkillUpdateCfg"] = "ID\tLv\tValue\n1\t2\t0.1\n1\t1\t1e-7\n";
    // Enemies 9 and 3 are not in the fixture's enemy table, yet the build succeeds: buildTables
    // does not look at references between tables, checkTables does. Row 102 ends in a tab, which
    // makes its CfgDetail cell empty rather than missing.
    tables["WaveConfigCfg"] = "ID\tWaveCount\tTotalTime\tCfgDetail\n101\t2\t6\t9;1|3;2\n102\t1\t5\t\n";
    write(tables);
    const auto result = buildTables(dir);
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    data::ConfigManager::LoadConfigBytes(result.bytes);
    const std::string json = tablegen::dumpTables();

    // The value is stored as a float, so printing it with a double's digits would show more than
    // 0.1. The text 1e-7 comes back with a two-digit exponent, as 1e-07.
    EXPECT_NE(json.find("\"AttriSkillUpdateCfg\": [\n    {\"ID\": 1, \"Lv\": 2, \"Value\": 0.1},\n"
                        "    {\"ID\": 1, \"Lv\": 1, \"Value\": 1e-07}\n  ]"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"LanguageCfg\": [\n    {\"ID\": 7, \"CN\": \"引号\\\"\", \"EN\": \"Tab\\\\\"},\n"
                        "    {\"ID\": 3, \"CN\": \"b\", \"EN\": \"c\"}\n  ]"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("{\"ID\": 101, \"WaveCount\": 2, \"TotalTime\": 6, \"CfgDetail\": [[9, 1], [3, 2]]}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("{\"ID\": 102, \"WaveCount\": 1, \"TotalTime\": 5, \"CfgDetail\": [[0, 0]]}"),
              std::string::npos)
        << "an empty map cell is one entry 0 to 0\n"
        << json;
    EXPECT_NE(json.find("\"IsBoss\": false"), std::string::npos);
    // A list without items prints as [], unlike the empty map cell above, which yields one entry.
    EXPECT_NE(json.find("\"BgOffset\": []"), std::string::npos);
    // Offset 4 leaves room only for the opening brace, a line break and a two-space indent, so no
    // other table can come before this one.
    EXPECT_EQ(json.find("\"AttriSkillCfg\""), 4u) << "tables in file order";
}

TEST(TableDumpFloats, ShortestTextThatReadsBack) {
    EXPECT_EQ(tablegen::floatText(0.1f), "0.1");
    EXPECT_EQ(tablegen::floatText(20.0f), "20");
    // Eight digits are needed here: 0.3333333 would read back as the next lower float.
    EXPECT_EQ(tablegen::floatText(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(tablegen::floatText(16777216.0f), "16777216");
    EXPECT_EQ(tablegen::floatText(-0.0f), "-0");
    // JSON has no way to write infinity, so null stands in for it.
    EXPECT_EQ(tablegen::floatText(std::numeric_limits<float>::infinity()), "null");
}

// One broken input and the single error it must give. The text replaces the whole table, header
// included, and the other tables stay as in goodTables.
struct BrokenTable {
    const char* name;
    const char* table;
    const char* text;
    const char* message;  // the whole message, after the folder
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenTable. Without it a failure would print the struct's raw bytes instead of the case name.
void PrintTo(const BrokenTable& c, std::ostream* os) {
    *os << c.name;
}

class BrokenTables : public tooltest::TablesFolder, public testing::WithParamInterface<BrokenTable> {};

TEST_P(BrokenTables, AreRefusedWithFileRowAndColumn) {
    auto tables = goodTables();
    tables[GetParam().table] = GetParam().text;
    write(tables);
    const auto result = buildTables(dir);
    // The message is built only when the count is not 1. The list is then either empty or has at
    // least two entries, so errors[1] exists and shows the unexpected extra error.
    ASSERT_EQ(result.errors.size(), 1u) << (result.errors.empty() ? "no error" : result.errors[1]);
    EXPECT_EQ(result.errors[0], (dir / GetParam().table).string() + ".tsv: " + GetParam().message);
}

// Rows and columns count from 1 and the header is row 1, so the first data row is row 2. In
// RepeatedId the second ID 100 is on row 4 and the message points back to row 2. A table with an
// Lv field is keyed by ID and Lv together: RepeatedIdAndLv accepts three levels of ID 1 and
// refuses only the second Lv 2. OpenQuote names the column by number alone, without its field, and
// Empty has no row to name.
INSTANTIATE_TEST_SUITE_P(
    Tables, BrokenTables,
    testing::Values(
        BrokenTable{"NotAnInt", "AttriSkillCfg", "ID\tName\tMaxlv\tUnlockLevel\tDesc\n1\t100\t2.5\t1\t101\n",
                    "row 2, column 3 (Maxlv): '2.5' is not a whole number"},
        BrokenTable{"EmptyInt", "AttriSkillCfg", "ID\tName\tMaxlv\tUnlockLevel\tDesc\n1\t100\t2\t\t101\n",
                    "row 2, column 4 (UnlockLevel): empty cell, an int32 is needed"},
        BrokenTable{"NotAFloat", "AttriSkillUpdateCfg", "ID\tLv\tValue\n1\t1\t10\n1\t2\tten\n",
                    "row 3, column 3 (Value): 'ten' is not a number"},
        BrokenTable{"NotABool", "EnemyConfigCfg",
                    "ID\tName\tHp\tDamage\tMoveSpeed\tAttackCd\tAttackRange\tDamageRange\tCoinRate\tCoinRange"
                    "\tIsBoss\t"
                    "DiePartical\n1\tGrunt\t20\t5\t2.2\t1.5\t1.5\t1.8\t0.4\t1;3\tyes\t0.35;0.8;0.3\n",
                    "row 2, column 11 (IsBoss): 'yes' is not a bool (true, false, 1 or 0)"},
        BrokenTable{"BadListCell", "PlayerSkillConfigCfg", "ID\tDesc\tIcon\tSkillDatas\n1\t101\ts1\t6;\n",
                    "row 2, column 4 (SkillDatas): item 2 of '6;': empty item is not a number"},
        BrokenTable{"BadMapCell", "WaveConfigCfg",
                    "ID\tWaveCount\tTotalTime\tCfgDetail\n101\t2\t6\t1;8|1;2\n",
                    "row 2, column 4 (CfgDetail): entry 2 of '1;8|1;2': key 1 is already in the map"},
        BrokenTable{"NullMapCell", "WaveConfigCfg", "ID\tWaveCount\tTotalTime\tCfgDetail\n101\t2\t6\tNULL\n",
                    "row 2, column 4 (CfgDetail): entry 1 of 'NULL': 'NULL' is not a whole number"},
        BrokenTable{
            "WrongHeader", "SpecialSkillCfg", "ID\tName\tDesc\tUnlockLevel\n1\t100\t101\t1\n",
            "row 1: the header must name the fields in this order: ID, Name, UnlockLevel, Desc (found: ID, "
            "Name, Desc, UnlockLevel)"},
        BrokenTable{"ShortRow", "SpecialSkillCfg", "ID\tName\tUnlockLevel\tDesc\n1\t100\t1\n",
                    "row 2: 3 cells, the header has 4"},
        BrokenTable{"RepeatedId", "LanguageCfg", "ID\tCN\tEN\n100\ta\tb\n101\tc\td\n100\te\tf\n",
                    "row 4, column 1 (ID): ID 100 is already on row 2"},
        BrokenTable{"RepeatedIdAndLv", "PlayerUpdateCfg",
                    "ID\tLv\tHp\tDamage\tAttackSpeed\tUpLvCost\n1\t1\t100\t10\t0\t25\n1\t2\t110\t11\t2\t30\n1"
                    "\t3\t1\t1\t1\t0\n"
                    "1\t2\t1\t1\t1\t1\n",
                    "row 5, column 1 (ID): ID 1 with Lv 2 is already on row 3"},
        BrokenTable{"InvalidUtf8", "LanguageCfg", "ID\tCN\tEN\n100\ta\xFF\tb\n101\tc\td\n",
                    "row 2, column 2 (CN): the text is not valid UTF-8"},
        BrokenTable{"OpenQuote", "LanguageCfg", "ID\tCN\tEN\n100\t\"a\tb\n",
                    "row 2, column 2: quoted cell has no closing '\"'"},
        BrokenTable{"Empty", "LanguageCfg", "", "no header row; expected: ID, CN, EN"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(TableBuild, MissingAndUnknownFilesAreReportedAndEveryProblemIsListed) {
    auto tables = goodTables();
    tables.erase("SpecialSkillCfg");
    // The name lacks the Cfg ending. EnemyConfigCfg itself is still in the map, so this adds an
    // unknown file without making a table missing.
    tables["EnemyConfig"] = "ID\n1\n";
    tables["AttriSkillUpdateCfg"] = "ID\tLv\tValue\n1\t1\tx\n1\t2\ty\n";
    write(tables);
    const auto result = buildTables(dir);
    // One unknown file, two bad cells and one missing file make four. The unknown file comes
    // first, and a bad cell on row 2 does not stop row 3 from being read.
    ASSERT_EQ(result.errors.size(), 4u);
    EXPECT_EQ(result.errors[0], (dir / "EnemyConfig.tsv").string() +
                                    ": not a table of Config.data (the tables are the record names, e.g. "
                                    "EnemyConfigCfg.tsv)");
    EXPECT_NE(result.errors[1].find("AttriSkillUpdateCfg.tsv: row 2, column 3"), std::string::npos);
    EXPECT_NE(result.errors[2].find("AttriSkillUpdateCfg.tsv: row 3, column 3"), std::string::npos);
    EXPECT_EQ(result.errors[3], (dir / "SpecialSkillCfg.tsv").string() +
                                    ": missing; the table SpecialSkillCfg needs this file");
}

}  // namespace
