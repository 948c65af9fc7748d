// The file-level rules of Config.data on small hand-made byte files: layout, row counts, map and
// list stores, strings, and errors that keep what was read before them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "data/ConfigBytes.h"
#include "data/ConfigManager.h"
#include "data/ConfigManagers.h"
#include "data/DynamicPacket.h"
#include "platform/files/Files.h"

namespace {

using namespace data;
using datatest::Bytes;

// Holds no state of its own: the tables live in manager singletons, so each test loads its own
// bytes before it looks anything up.
class ConfigFile : public testing::Test {
protected:
    // Runs a load that has to fail and hands the error back by value, so a test can check its
    // table, row, field and offset after the catch. Only ConfigFormatError is caught here; another
    // exception passes through and fails the test.
    static ConfigFormatError loadFails(const std::string& bytes) {
        try {
            ConfigManager::LoadConfigBytes(bytes);
        } catch (const ConfigFormatError& e) {
            return e;
        }
        ADD_FAILURE() << "the load did not fail";
        return ConfigFormatError("", 0, "", -1, "");
    }
};

// A row of a text table: its number and its text in each language.
struct TextRow {
    int32_t id;
    const char* cn;
    const char* en;
};

std::string languageTable(std::initializer_list<TextRow> rows) {
    Bytes b;
    b.i32(static_cast<int32_t>(rows.size()));
    for (const TextRow& r : rows) datatest::languageRow(b, r.id, r.cn, r.en);
    return b.bytes();
}

std::string attriUpdateRow(int32_t id, int32_t lv, float value) {
    return Bytes().i32(id).i32(lv).f32(value).bytes();
}

TEST_F(ConfigFile, AllEmptyTablesLoadAndEveryLookupFindsNothing) {
    const std::string bytes = datatest::file({});
    // 4 bytes of payload length and thirteen int32 counts of 0 make 56. No table can be left out:
    // even an empty one needs its count.
    ASSERT_EQ(bytes.size(), 4u + 13 * 4);
    ConfigManager::LoadConfigBytes(bytes);
    EXPECT_EQ(AttriSkillCfgMgr::Instance().GetDataByID(1), nullptr);
    EXPECT_EQ(EnemyConfigCfgMgr::Instance().GetDataByID(0), nullptr);
    EXPECT_EQ(PlayerUpdateCfgMgr::Instance().GetDataByIDAndLv(1, 1), nullptr);
    EXPECT_EQ(SpecialSkillUpdateCfgMgr::Instance().GetDataByIDAndLv(0, 0), nullptr);
    EXPECT_TRUE(LanguageCfgMgr::Instance().Dict().empty());
    EXPECT_TRUE(AttriSkillUpdateCfgMgr::Instance().List().empty());
}

TEST_F(ConfigFile, RecordFieldsAreReadInWireOrder) {
    Bytes enemy;
    // The leading 1 is the row count and 7 the id. The seven floats all differ, so a field read
    // from its neighbour's place gives a wrong number.
    enemy.i32(1).i32(7).str("Grunt").f32(20).f32(5).f32(2.5f).f32(1.5f).f32(1.25f).f32(1.75f).f32(0.4f);
    enemy.str("1;3").boolean(2).str("0.5;0.25;1");
    Bytes wave;
    wave.i32(1).i32(101).i32(3).f32(9).str("2;4|1;6");
    ConfigManager::LoadConfigBytes(
        datatest::file({{datatest::EnemyConfig, enemy.bytes()}, {datatest::WaveConfig, wave.bytes()}}));

    const EnemyConfigCfg* e = EnemyConfigCfgMgr::Instance().GetDataByID(7);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Name, "Grunt");
    EXPECT_EQ(e->Hp, 20);
    EXPECT_EQ(e->MoveSpeed, 2.5f);
    EXPECT_EQ(e->AttackRange, 1.25f);
    EXPECT_EQ(e->DamageRange, 1.75f);
    EXPECT_EQ(e->CoinRate, 0.4f);
    EXPECT_EQ(e->CoinRange, (IntList{1, 3}));
    EXPECT_TRUE(e->IsBoss) << "a bool byte of 2 reads as true";
    EXPECT_EQ(e->DiePartical, (FloatList{0.5f, 0.25f, 1}));

    const WaveConfigCfg* w = WaveConfigCfgMgr::Instance().GetDataByID(101);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->WaveCount, 3);
    ASSERT_EQ(w->CfgDetail.size(), 2u);
    // The pairs keep the order of the text "2;4|1;6": | parts the pairs, ; parts key and value,
    // and key 2 stays ahead of key 1.
    EXPECT_EQ(w->CfgDetail[0], (std::pair<int32_t, int32_t>{2, 4}));
    EXPECT_EQ(w->CfgDetail[1], (std::pair<int32_t, int32_t>{1, 6}));
}

TEST_F(ConfigFile, AnEmptyStringTakesFourBytes) {
    // Two language rows: the first with empty texts; the second must start right after them.
    const std::string table = languageTable({{1, "", ""}, {2, "二", "two"}});
    // Row 1 is 12 bytes: its id and two lengths of 0 with nothing after them. Row 2 is 18: its id,
    // then a length and 3 bytes for each text, as 二 takes three bytes in UTF-8. With the row count
    // that makes 34.
    ASSERT_EQ(table.size(), 4u + (4 + 4 + 4) + (4 + 4 + 3 + 4 + 3));
    ConfigManager::LoadConfigBytes(datatest::file({{datatest::Language, table}}));
    ASSERT_NE(LanguageCfgMgr::Instance().GetDataByID(1), nullptr);
    EXPECT_EQ(LanguageCfgMgr::Instance().GetDataByID(1)->CN, "");
    ASSERT_NE(LanguageCfgMgr::Instance().GetDataByID(2), nullptr);
    EXPECT_EQ(LanguageCfgMgr::Instance().GetDataByID(2)->EN, "two");
}

TEST_F(ConfigFile, NegativeRowCountIsAnEmptyTableAndTheNextStartsAfterIt) {
    const std::string common = languageTable({{5, "五", "five"}});
    // The -3 is followed directly by the count of the next table, so a reader that took rows or
    // skipped bytes for it would misread LanguageCommonCfg.
    ConfigManager::LoadConfigBytes(
        datatest::file({{datatest::Language, Bytes().i32(-3).bytes()}, {datatest::LanguageCommon, common}}));
    EXPECT_TRUE(LanguageCfgMgr::Instance().Dict().empty());
    ASSERT_NE(LanguageCommonCfgMgr::Instance().GetDataByID(5), nullptr);
    EXPECT_EQ(LanguageCommonCfgMgr::Instance().GetDataByID(5)->EN, "five");
}

TEST_F(ConfigFile, RepeatedIdInAMapTableReplacesTheRecordInItsFirstPlace) {
    const std::string table = languageTable({{3, "a", "first"}, {1, "b", "other"}, {3, "c", "second"}});
    ConfigManager::LoadConfigBytes(datatest::file({{datatest::Language, table}}));
    const auto& dict = LanguageCfgMgr::Instance().Dict();
    // Three rows, two entries: the second row with id 3 takes over the slot of the first, so the
    // order stays 3, 1.
    ASSERT_EQ(dict.size(), 2u);
    EXPECT_EQ(dict[0].first, 3);
    EXPECT_EQ(dict[0].second->EN, "second");
    EXPECT_EQ(dict[1].first, 1);
    EXPECT_EQ(LanguageCfgMgr::Instance().GetDataByID(3)->EN, "second");
}

TEST_F(ConfigFile, RepeatedIdAndLvInAListTableKeepsBothAndFindsTheFirst) {
    const std::string table = Bytes()
                                  .i32(3)
                                  .raw(attriUpdateRow(1, 1, 10))
                                  .raw(attriUpdateRow(1, 2, 20))
                                  .raw(attriUpdateRow(1, 1, 99))
                                  .bytes();
    ConfigManager::LoadConfigBytes(datatest::file({{datatest::AttriSkillUpdate, table}}));
    const auto& mgr = AttriSkillUpdateCfgMgr::Instance();
    // A list table drops nothing: the lookup gives 10 from the first (1, 1) row, while the 99 of
    // the third row is reached through List().
    ASSERT_EQ(mgr.List().size(), 3u);
    EXPECT_EQ(mgr.List()[2]->Value, 99);
    ASSERT_NE(mgr.GetDataByIDAndLv(1, 1), nullptr);
    EXPECT_EQ(mgr.GetDataByIDAndLv(1, 1)->Value, 10);
    EXPECT_EQ(mgr.GetDataByIDAndLv(1, 2)->Value, 20);
    EXPECT_EQ(mgr.GetDataByIDAndLv(2, 1), nullptr);
    EXPECT_EQ(mgr.GetDataByIDAndLv(1, 3), nullptr);
}

TEST_F(ConfigFile, BytesAfterTheLastTableAndAfterThePayloadAreIgnored) {
    std::string body = datatest::payload({{datatest::Language, languageTable({{1, "一", "one"}})}});
    // Added before fileOf, so the length field covers it; the junk on the next line is added
    // afterwards and lies outside the length.
    body += "junk inside the payload";
    const std::string bytes = datatest::fileOf(body) + "junk after the payload";
    ConfigManager::LoadConfigBytes(bytes);
    EXPECT_NE(LanguageCfgMgr::Instance().GetDataByID(1), nullptr);
}

// The battle levels follow the thirteen tables under their name; junk there is no table.
TEST_F(ConfigFile, TheBattleLevelsFollowTheThirteenTablesUnderTheirName) {
    const std::string levels = Bytes().i32(2).i32(1).i32(18).i32(2).i32(30).bytes();
    ConfigManager::LoadConfigBytes(datatest::fileOf(datatest::payload({}) + "BattleLvCfg" + levels));
    ASSERT_EQ(BattleLvCfgMgr::Instance().size(), 2u);
    EXPECT_EQ(BattleLvCfgMgr::Instance().GetDataByID(2)->NeedExp, 30);

    // Starts from cleared managers, so the 0 below speaks of this load and not of the two levels
    // read above.
    ConfigManager::Clear();
    ConfigManager::LoadConfigBytes(datatest::fileOf(datatest::payload({}) + "BattleXX" + levels));
    EXPECT_EQ(BattleLvCfgMgr::Instance().size(), 0u) << "other bytes are ignored";

    ConfigManager::Clear();
    // The count promises two rows but the bytes stop after (1, 18), so the error names row 2. The
    // table as a whole may be absent, but once its name has matched it has to be complete.
    const ConfigFormatError e = loadFails(
        datatest::fileOf(datatest::payload({}) + "BattleLvCfg" + Bytes().i32(2).i32(1).i32(18).bytes()));
    EXPECT_EQ(e.table(), "BattleLvCfg") << "a table under its name that breaks off is a broken file";
    EXPECT_EQ(e.row(), 2);
}

TEST_F(ConfigFile, PayloadLengthBoundsTheRead) {
    // The last table's count lies beyond L: the payload ends inside it although the file goes on.
    const std::string body = datatest::payload({});
    // The body has 52 bytes but the length says 48, so the payload ends at file offset 52, just
    // where the thirteenth count would start. The four bytes there exist, yet the reader must not
    // use them.
    const std::string bytes = Bytes().i32(static_cast<int32_t>(body.size() - 4)).raw(body).bytes();
    const ConfigFormatError e = loadFails(bytes);
    EXPECT_EQ(e.table(), "SpecialSkillUpdateCfg");
    EXPECT_EQ(e.field(), "row count");
    EXPECT_EQ(e.offset(), static_cast<int64_t>(4 + body.size() - 4));
}

TEST_F(ConfigFile, InvalidUtf8DecodesToReplacementCharacters) {
    // The text is split after \xFF because a hex escape takes in every hex digit that follows, and
    // b is one.
    const std::string table = languageTable({{1,
                                              "a\xFF"
                                              "b",
                                              "\xE4\xB8"}});
    ConfigManager::LoadConfigBytes(datatest::file({{datatest::Language, table}}));
    EXPECT_EQ(LanguageCfgMgr::Instance().GetDataByID(1)->CN,
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(LanguageCfgMgr::Instance().GetDataByID(1)->EN, "\xEF\xBF\xBD");
}

// One damaged file and the place its error must name. The table is empty when the payload length
// itself fails, as no table has been reached by then.
struct BrokenFile {
    const char* name;
    std::string bytes;
    const char* table;
    // Counted from 1; 0 means the failure came before the first row, in the payload length or a
    // row count.
    int row;
    const char* field;
    // Counted from the start of the file, the four length bytes included. A bad list or map text
    // is placed at its string's length field, a string that runs out at the first byte of its
    // text.
    int64_t offset;
    const char* detail;  // a part of the message
};

void PrintTo(const BrokenFile& c, std::ostream* os) {
    *os << c.name;
}

class BrokenFiles : public ConfigFile, public testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFiles, FailWithTheirPlace) {
    const auto& c = GetParam();
    const ConfigFormatError e = loadFails(c.bytes);
    EXPECT_EQ(e.table(), c.table);
    EXPECT_EQ(e.row(), c.row);
    EXPECT_EQ(e.field(), c.field);
    EXPECT_EQ(e.offset(), c.offset);
    EXPECT_NE(std::string(e.what()).find(c.detail), std::string::npos) << e.what();
}

// Offsets: 4 for the length, then 4 per empty table before the one that breaks.
const int64_t kEnemyTable = 4 + 3 * 4;
const int64_t kWaveTable = 4 + 7 * 4;

// One enemy row without a row count, valid except for what the two texts bring in. The fields
// before coinRange take 4 + 5 + 28 = 37 bytes, and the expected offsets rely on that, so changing
// the name "E" moves them.
std::string enemyRow(const char* coinRange, const char* diePartical) {
    return Bytes()
        .i32(1)
        .str("E")
        .f32(1)
        .f32(1)
        .f32(1)
        .f32(1)
        .f32(1)
        .f32(1)
        .f32(0)
        .str(coinRange)
        .boolean(0)
        .str(diePartical)
        .bytes();
}

// CoinRange lies at 16 + 4 (row count) + 4 (id) + 5 ("E" with its length) + 28 (seven floats) =
// 57; a "1;2" of 7 bytes and the bool byte then put DiePartical at 65. CfgDetail lies at 32 + 4 +
// 12 = 48. In RowsMissing the payload ends at 16, where Maxlv, the third field, would start.
INSTANTIATE_TEST_SUITE_P(
    Format, BrokenFiles,
    testing::Values(
        BrokenFile{"EmptyFile", "", "", 0, "payload length", 0, "data ends inside an int32"},
        BrokenFile{"ShortLength", "\x05\x00", "", 0, "payload length", 0, "data ends inside an int32"},
        BrokenFile{"NegativeLength", Bytes().i32(-1).i32(0).bytes(), "", 0, "payload length", 0,
                   "negative payload length -1"},
        BrokenFile{"NoTables", Bytes().i32(0).bytes(), "AttriSkillCfg", 0, "row count", 4, "data ends"},
        BrokenFile{"RowsMissing", datatest::fileOf(Bytes().i32(1).i32(1).i32(2).bytes()), "AttriSkillCfg", 1,
                   "Maxlv", 16, "data ends inside an int32"},
        BrokenFile{"NegativeStringLength",
                   datatest::file({{datatest::EnemyConfig, Bytes().i32(1).i32(1).i32(-2).bytes()}}),
                   "EnemyConfigCfg", 1, "Name", kEnemyTable + 8, "negative string length -2"},
        BrokenFile{
            "StringPastTheEnd",
            datatest::file({{datatest::EnemyConfig, Bytes().i32(1).i32(1).i32(1000).raw("ab").bytes()}}),
            "EnemyConfigCfg", 1, "Name", kEnemyTable + 12, "data ends inside a string"},
        BrokenFile{
            "ListItemNoNumber",
            datatest::file({{datatest::EnemyConfig, Bytes().i32(1).raw(enemyRow("1;x", "0;0;0")).bytes()}}),
            "EnemyConfigCfg", 1, "CoinRange", kEnemyTable + 4 + 4 + 5 + 7 * 4, "'x' is not a whole number"},
        BrokenFile{
            "FloatListEmptyItem",
            datatest::file({{datatest::EnemyConfig, Bytes().i32(1).raw(enemyRow("1;2", "1;;1")).bytes()}}),
            "EnemyConfigCfg", 1, "DiePartical", kEnemyTable + 4 + 4 + 5 + 7 * 4 + 7 + 1,
            "empty item is not a number"},
        BrokenFile{
            "MapNull",
            datatest::file({{datatest::WaveConfig, Bytes().i32(1).i32(1).i32(1).f32(1).str("NULL").bytes()}}),
            "WaveConfigCfg", 1, "CfgDetail", kWaveTable + 4 + 12, "'NULL'"},
        BrokenFile{"MapRepeatedKey",
                   datatest::file({{datatest::WaveConfig,
                                    Bytes().i32(1).i32(1).i32(1).f32(1).str("3;1|3;2").bytes()}}),
                   "WaveConfigCfg", 1, "CfgDetail", kWaveTable + 4 + 12, "key 3 is already in the map"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ConfigFile, MessageNamesTableRowFieldAndOffset) {
    const std::string bytes =
        datatest::file({{datatest::EnemyConfig, Bytes().i32(1).i32(1).i32(-2).bytes()}});
    EXPECT_STREQ(
        loadFails(bytes).what(),
        "Config.data, table EnemyConfigCfg, row 1, field Name, byte offset 24: negative string length -2");
}

TEST_F(ConfigFile, AFailureKeepsTheTablesAndRowsReadBeforeIt) {
    // Language: two good rows, then a row whose EN runs out; LanguageCommon after it stays empty.
    Bytes language;
    language.i32(3);
    datatest::languageRow(language, 1, "一", "one");
    datatest::languageRow(language, 2, "二", "two");
    // Id and CN are whole, but the length of EN promises 50 bytes that the file does not have.
    language.i32(3).str("三").i32(50);
    Bytes skills;
    skills.i32(1).i32(9).i32(0).i32(1).i32(1).i32(0);
    // The file ends inside the third row, so the tables after it are never reached.
    const std::string body = skills.bytes() + Bytes().i32(0).i32(0).i32(0).bytes() + language.bytes();
    const std::string bytes = datatest::fileOf(body);
    const ConfigFormatError e = loadFails(bytes);
    EXPECT_EQ(e.table(), "LanguageCfg");
    EXPECT_EQ(e.row(), 3);
    EXPECT_EQ(e.field(), "EN");
    EXPECT_NE(AttriSkillCfgMgr::Instance().GetDataByID(9), nullptr);
    EXPECT_EQ(LanguageCfgMgr::Instance().Dict().size(), 2u);
    // A row is stored only once all its fields are read, so the half-read third one leaves no
    // record.
    EXPECT_EQ(LanguageCfgMgr::Instance().GetDataByID(3), nullptr);
    EXPECT_TRUE(LanguageCommonCfgMgr::Instance().Dict().empty());
}

TEST_F(ConfigFile, LoadConfigReadsTheFileAtThePathAndAMissingFileFails) {
    const auto dir = std::filesystem::temp_directory_path() / ("data_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "Config.data";
    {
        // The inner scope closes the stream, so the bytes are written out before LoadConfig opens
        // the file.
        std::ofstream out(path, std::ios::binary);
        const std::string bytes = datatest::file({{datatest::Language, languageTable({{4, "四", "four"}})}});
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ConfigManager::LoadConfig(path.string());
    EXPECT_EQ(LanguageCfgMgr::Instance().GetDataByID(4)->CN, "四");
    // A missing file is reported as platform::FileError, apart from the ConfigFormatError used for
    // bad contents.
    EXPECT_THROW(ConfigManager::LoadConfig((dir / "missing.data").string()), platform::FileError);
    std::filesystem::remove_all(dir);
}

}  // namespace
