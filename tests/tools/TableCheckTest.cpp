// tablegen check: the good fixture is clean, and each kind of broken reference or unmet need of
// the game is found with its table, row and field.
#include <gtest/gtest.h>

#include <algorithm>

#include "TablesFixture.h"
#include "data/ConfigBytes.h"
#include "data/ConfigManager.h"
#include "tablegen/TableBuild.h"
#include "tablegen/TableCheck.h"

namespace {

using tooltest::goodTables;

// Takes a folder of tables through build, load and check. checkTables has no argument and reads
// what ConfigManager holds, so the load must come first and the clear before that, or rows of an
// earlier test could add problems.
std::vector<std::string> checkOf(const std::filesystem::path& dir) {
    const auto built = tablegen::buildTables(dir);
    // ASSERT needs a function returning void, so EXPECT is used here. The streamed message is
    // evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(built.errors.empty()) << built.errors.front();
    data::ConfigManager::Clear();
    data::ConfigManager::LoadConfigBytes(built.bytes);
    return tablegen::checkTables();
}

using TableCheck = tooltest::TablesFolder;

// The baseline for the broken cases below: as the unchanged set gives no problems, whatever they
// report comes from the tables they replace.
TEST_F(TableCheck, TheGoodTablesAreClean) {
    write(goodTables());
    EXPECT_EQ(checkOf(dir), std::vector<std::string>{});
}

// One case: the tables it swaps and the full list of messages expected from them. The name also
// becomes part of the test's name.
struct Broken {
    const char* name;
    std::map<std::string, std::string> tables;  // replaced tables
    // Compared as a whole, so the order counts and an additional message fails the case.
    std::vector<std::string> problems;
};

// GoogleTest finds this by argument lookup and prints the name of a failing case; without it the
// struct would be shown as raw bytes.
void PrintTo(const Broken& c, std::ostream* os) {
    *os << c.name;
}

// The folder and write() come from TablesFolder, the current case from WithParamInterface.
class BrokenReferences : public tooltest::TablesFolder, public testing::WithParamInterface<Broken> {};

TEST_P(BrokenReferences, AreFound) {
    auto tables = goodTables();
    // The whole text of a table is replaced, not merged, so a case must also supply the valid rows
    // that other tables refer to. The key must be the exact table name, or the good table stays
    // and an unrelated entry is added.
    for (const auto& [name, text] : GetParam().tables) tables[name] = text;
    write(tables);
    EXPECT_EQ(checkOf(dir), GetParam().problems);
}

// Header only; a case appends level rows. Levels 1 to 8 must all be there: leaving out 7 gives the
// message about ID 7, and a WaveConfig of NULL counts as a level without waves.
const std::string kLevels = "ID\tWaveConfig\tEnemyDamageAdd\tEnemyHpAdd\tBossId\tBgOffset\n";
// Valid levels 2 to 8, all on wave 101, so a case can spoil level 1 alone and get a message for
// row 1 only.
const std::string kOtherLevels =
    "2\t101\t1\t1\t0\t\n3\t101\t1\t1\t0\t\n4\t101\t1\t1\t0\t\n5\t101\t1\t1\t0\t\n"
    "6\t101\t1\t1\t0\t\n7\t101\t1\t1\t0\t\n8\t101\t1\t1\t0\t\n";
// Cases append enemies 1 and 5, since the fixture's waves use both. CoinRange needs two elements
// and DiePartical three, so "3" and "0.3;0.8" are each one short. Enemy 5 needs an AttackRange
// strictly above 6, so 6 itself is reported while the fixture's 9 passes.
const std::string kEnemies =
    "ID\tName\tHp\tDamage\tMoveSpeed\tAttackCd\tAttackRange\tDamageRange\tCoinRate\tCoinRange\tIsBoss\tDiePar"
    "tical\n";
// Prop ids must run from 1 without gaps and stop at 5: with two rows, IDs 1 and 3, the 3 is
// reported, and a sixth prop is beyond the levels a new save holds. UnlockCosts is counted from
// element 0, which is not a price, so "0;50;100;200" ends at element 3 and lacks element 4, the
// price from level 4 to 5.
const std::string kProps = "ID\tName\tPrefabName\tIcon\tPropType\tUnlockCosts\tParams\tDesc\tUnlockLevel\n";
// A valid first prop, so that in the cases with several props only the ids of later rows are
// wrong.
const std::string kProp1 = "1\t100\tProps_AddHp\tIcon_AddHp\t0\t0;50;100;200;400\t20;25;30;35;40\t101\t1\n";
// The last column, MaxLv, is checked against PlayerUpdateCfg. With the fixture's rows for levels 1
// to 3, a MaxLv of 2000000000 gives one message, about Lv 4. Name and Desc are text ids that must
// exist in LanguageCfg, and SkillIds must exist in PlayerSkillConfigCfg.
const std::string kRole = "ID\tName\tDesc\tRarity\tMoveSpeed\tPickUpRange\tIcon\tSkillIds\tMaxLv\n";
// Rows for levels 1 and 3 alone leave Lv 2 as the first gap. The case without role 1 replaces this
// table as well, giving role 2 its single level, so that only the missing starting role is
// reported.
const std::string kRoleLevels = "ID\tLv\tHp\tDamage\tAttackSpeed\tUpLvCost\n";
// Goes with lookRow, which must write its cells in this column order.
const std::string kLooks = "ID\tScenery\tGround\tGroundEdge\tSky\tFogStart\tFogEnd\tLight\tAmbient\tAccent\n";
// Builds a valid row by default; a case overrides just the cells it wants wrong. The fog argument
// fills two columns, FogStart and FogEnd, and therefore carries its own tab: "70\t30" makes the
// fog end before it starts.
std::string lookRow(int id, const std::string& scenery = "forest", const std::string& ground = "0.4;0.5;0.3",
                    const std::string& fog = "30\t70", const std::string& light = "1;1;0.9") {
    return std::to_string(id) + "\t" + scenery + "\t" + ground + "\t0.3;0.4;0.2\t0.5;0.7;0.8\t" + fog + "\t" +
           light + "\t0.4;0.5;0.5\t0.8;0.3;0.9\n";
}
// Valid looks for chapters 2 to 8. Used without a row for chapter 1 it produces the missing look;
// with a spoiled row 1 it keeps the messages to that row.
std::string otherLooks() {
    std::string rows;
    for (int id = 2; id <= 8; ++id) rows += lookRow(id);
    return rows;
}

// A case's name becomes the test name, so it must be unique and made of letters, digits or
// underscores. Tables not replaced come from the fixture, which explains some expected lists: wave
// 102 with WaveCount 0 is reported for levels 1 and 8 because just these two use it there. Row
// numbers count data rows from 1, without the header. A colour fails on its length or its range:
// "1;1.5;0.9" has three values, but 1.5 is above 1.
INSTANTIATE_TEST_SUITE_P(
    Check, BrokenReferences,
    testing::Values(
        Broken{"WaveNotInTable",
               {{"LvConfigCfg", kLevels + "1\t101;999\t1\t1\t0\t\n" + kOtherLevels}},
               {"LvConfigCfg row 1 (ID 1), WaveConfig: element 1, wave 999, is not a WaveConfigCfg ID"}},
        Broken{"LevelMissing",
               {{"LvConfigCfg",
                 kLevels + "1\t101\t1\t1\t0\t\n2\t101\t1\t1\t0\t\n3\t101\t1\t1\t0\t\n4\t101\t1\t1\t0\t\n"
                           "5\t101\t1\t1\t0\t\n6\t101\t1\t1\t0\t\n8\t101\t1\t1\t0\t\n"}},
               {"LvConfigCfg, ID: no row with ID 7; the game plays levels 1 to 8"}},
        Broken{"LevelWithoutWaves",
               {{"LvConfigCfg", kLevels + "1\tNULL\t1\t1\t0\t\n" + kOtherLevels}},
               {"LvConfigCfg row 1 (ID 1), WaveConfig: the level has no waves"}},
        Broken{"EnemiesNeverReleased",
               {{"WaveConfigCfg", "ID\tWaveCount\tTotalTime\tCfgDetail\n101\t2\t6\t1;8\n102\t0\t5\t1;2\n"}},
               {"LvConfigCfg row 1 (ID 1), WaveConfig: a wave with WaveCount 0 or less holds enemies that no "
                "later "
                "wave releases; the level cannot be won",
                "LvConfigCfg row 8 (ID 8), WaveConfig: a wave with WaveCount 0 or less holds enemies that no "
                "later "
                "wave releases; the level cannot be won"}},
        Broken{
            "EnemyNotInTable",
            {{"WaveConfigCfg", "ID\tWaveCount\tTotalTime\tCfgDetail\n101\t2\t6\t1;8|4;2\n102\t1\t5\t1;2\n"}},
            {"WaveConfigCfg row 1 (ID 101), CfgDetail: enemy 4 is not an EnemyConfigCfg ID"}},
        Broken{"NegativeEnemyCount",
               {{"WaveConfigCfg", "ID\tWaveCount\tTotalTime\tCfgDetail\n101\t2\t6\t1;-3\n102\t1\t5\t1;2\n"}},
               {"WaveConfigCfg row 1 (ID 101), CfgDetail: enemy 1 has a negative count -3"}},
        Broken{
            "ShortCoinRangeAndColour",
            {{"EnemyConfigCfg", kEnemies + "1\tGrunt\t20\t5\t2.2\t1.5\t1.5\t1.8\t0.4\t3\tfalse\t0.3;0.8\n"
                                           "5\tNinja\t18\t6\t2.6\t2\t9\t12\t0.5\t1;4\tfalse\t0.2;0.2;0.9\n"}},
            {"EnemyConfigCfg row 1 (ID 1), CoinRange: needs at least 2 elements (minimum; maximum), has 1",
             "EnemyConfigCfg row 1 (ID 1), DiePartical: needs at least 3 elements (red; green; blue), has "
             "2"}},
        Broken{"ShooterRangeTooShort",
               {{"EnemyConfigCfg", kEnemies +
                                       "1\tGrunt\t20\t5\t2.2\t1.5\t1.5\t1.8\t0.4\t1;3\tfalse\t0.3;0.8;0.3\n"
                                       "5\tNinja\t18\t6\t2.6\t2\t6\t12\t0.5\t1;4\tfalse\t0.2;0.2;0.9\n"}},
               {"EnemyConfigCfg row 2 (ID 5), AttackRange: is 6; enemy 5 must have an AttackRange greater "
                "than 6"}},
        Broken{
            "RoleSkillNotInTable",
            {{"PlayerConfigCfg", kRole + "1\t100\t101\t1\t5\t2.5\troleIcon1\t1;3\t3\n"}},
            {"PlayerConfigCfg row 1 (ID 1), SkillIds: element 1, skill 3, is not a PlayerSkillConfigCfg ID"}},
        Broken{"RoleTextsNotInTable",
               {{"PlayerConfigCfg", kRole + "1\t900\t901\t1\t5\t2.5\troleIcon1\t1;2\t3\n"}},
               {"PlayerConfigCfg row 1 (ID 1), Name: text id 900 is not a LanguageCfg ID",
                "PlayerConfigCfg row 1 (ID 1), Desc: text id 901 is not a LanguageCfg ID"}},
        Broken{"RoleSkillTextNotInTable",
               {{"PlayerSkillConfigCfg", "ID\tDesc\tIcon\tSkillDatas\n1\t101\ts1\t6;60\n2\t555\ts2\t2\n"}},
               {"PlayerSkillConfigCfg row 2 (ID 2), Desc: text id 555 is not a LanguageCfg ID"}},
        Broken{"RoleLevelMissing",
               {{"PlayerUpdateCfg", kRoleLevels + "1\t1\t100\t10\t0\t25\n1\t3\t120\t12\t4\t0\n"}},
               {"PlayerConfigCfg row 1 (ID 1), MaxLv: PlayerUpdateCfg has no row for role 1 at Lv 2"}},
        Broken{"DefaultRoleMissing",
               {{"PlayerConfigCfg", kRole + "2\t100\t101\t1\t5\t2.5\troleIcon2\t1\t1\n"},
                {"PlayerUpdateCfg", kRoleLevels + "2\t1\t100\t10\t0\t25\n"}},
               {"PlayerConfigCfg, ID: no row with ID 1, the role a new save starts with"}},
        Broken{"AttributeLevelMissing",
               {{"AttriSkillUpdateCfg", "ID\tLv\tValue\n1\t1\t10\n"}},
               {"AttriSkillCfg row 1 (ID 1), Maxlv: AttriSkillUpdateCfg has no row for skill 1 at Lv 2"}},
        // A level count from a broken file: one line for the first missing level, found at once.
        Broken{"RoleMaxLvOfTwoBillion",
               {{"PlayerConfigCfg", kRole + "1\t100\t101\t1\t5\t2.5\troleIcon1\t1;2\t2000000000\n"}},
               {"PlayerConfigCfg row 1 (ID 1), MaxLv: PlayerUpdateCfg has no row for role 1 at Lv 4"}},
        Broken{"AttributeMaxlvOfTwoBillion",
               {{"AttriSkillCfg", "ID\tName\tMaxlv\tUnlockLevel\tDesc\n1\t100\t2000000000\t1\t101\n"}},
               {"AttriSkillCfg row 1 (ID 1), Maxlv: AttriSkillUpdateCfg has no row for skill 1 at Lv 3"}},
        Broken{"AttributeMaxlvZero",
               {{"AttriSkillCfg", "ID\tName\tMaxlv\tUnlockLevel\tDesc\n1\t100\t0\t1\t101\n"}},
               {"AttriSkillCfg row 1 (ID 1), Maxlv: must be 1 or more"}},
        Broken{"SpecialLevelOneMissing",
               {{"SpecialSkillUpdateCfg", "ID\tLv\tParam1\tLastTime\n1\t2\t1.5\t10\n"}},
               {"SpecialSkillCfg row 1 (ID 1), ID: SpecialSkillUpdateCfg has no row for skill 1 at Lv 1"}},
        Broken{"PropTextsNotInTable",
               {{"BattlePropsCfg",
                 kProps + "1\t7\tProps_AddHp\tIcon_AddHp\t0\t0;50;100;200;400\t20;25;30;35;40\t8\t1\n"}},
               {"BattlePropsCfg row 1 (ID 1), Name: text id 7 is not a LanguageCfg ID",
                "BattlePropsCfg row 1 (ID 1), Desc: text id 8 is not a LanguageCfg ID"}},
        Broken{"PropIdsWithAGap",
               {{"BattlePropsCfg",
                 kProps + kProp1 + "3\t100\tProps_Boom\tIcon_Boom\t2\t0;1;2;3;4\t1;2;3;4;5\t101\t2\n"}},
               {"BattlePropsCfg row 2 (ID 3), ID: prop ids must run from 1 to the number of props (2)"}},
        Broken{"PropBeyondTheSavedOnes",
               {{"BattlePropsCfg", kProps + kProp1 +
                                       "2\t100\tP2\tI\t1\t0;1;2;3;4\t1;2;3;4;5\t101\t1\n"
                                       "3\t100\tP3\tI\t2\t0;1;2;3;4\t1;2;3;4;5\t101\t1\n"
                                       "4\t100\tP4\tI\t3\t0;1;2;3;4\t1;2;3;4;5\t101\t1\n"
                                       "5\t100\tP5\tI\t4\t0;1;2;3;4\t1;2;3;4;5\t101\t1\n"
                                       "6\t100\tP6\tI\t4\t0;1;2;3;4\t1;2;3;4;5\t101\t1\n"}},
               {"BattlePropsCfg row 6 (ID 6), ID: a new save holds levels for props 1 to 5 only"}},
        Broken{"PropListsTooShort",
               {{"BattlePropsCfg",
                 kProps + "1\t100\tProps_AddHp\tIcon_AddHp\t0\t0;50;100;200\t20;25;30;35\t101\t1\n"}},
               {"BattlePropsCfg row 1 (ID 1), Params: needs an element for each level 1 to 5, has 4",
                "BattlePropsCfg row 1 (ID 1), UnlockCosts: needs elements 1 to 4 (the prices from each level "
                "to the "
                "next), has 4 elements"}},
        Broken{"PropWithoutTemplate",
               {{"BattlePropsCfg",
                 kProps + "1\t100\t\tIcon_AddHp\t0\t0;50;100;200;400\t20;25;30;35;40\t101\t1\n"}},
               {"BattlePropsCfg row 1 (ID 1), PrefabName: is empty"}},
        Broken{"CommonTextsMissing",
               {{"LanguageCommonCfg",
                 "ID\tCN\tEN\n1\t第\tChapter \n2\t等级\tLv.\n3\t已满级\tMax\n10\t设置\tSettings\n"
                 "11\t震动\tVibration\n12\t点击关闭\tTap to close\n14\t失败\tFailed\n"
                 "15\t胜利\tVictory\n16\t继续\tContinue\n17\t退出\tExit\n19\t攻击\tAttack\n"}},
               {"LanguageCommonCfg, ID: no row with ID 5, a text the screens show",
                "LanguageCommonCfg, ID: no row with ID 20, a text the screens show"}},
        Broken{"BattleLevelsWithAGapAndNoNeed",
               {{"BattleLvCfg", "ID\tNeedExp\n1\t18\n3\t0\n"}},
               {"BattleLvCfg row 2 (ID 3), ID: levels must run 1, 2, 3, ... in order; row 2 must be level 2",
                "BattleLvCfg row 2 (ID 3), NeedExp: must be 1 or more (found 0)"}},
        Broken{"BattleLevelsEmpty",
               {{"BattleLvCfg", "ID\tNeedExp\n"}},
               {"BattleLvCfg, ID: no rows; a battle needs at least level 1"}},
        Broken{"ChapterLookMissing",
               {{"ChapterLookCfg", kLooks + otherLooks()}},
               {"ChapterLookCfg, ID: no row with ID 1; every chapter needs its look"}},
        Broken{
            "ChapterLookUnknownScenery",
            {{"ChapterLookCfg", kLooks + lookRow(1, "jungle") + otherLooks()}},
            {"ChapterLookCfg row 1 (ID 1), Scenery: must be one of forest, wastes, marsh, canyon, plateau, "
             "ruins, dunes, hive (found \"jungle\")"}},
        Broken{
            "ChapterLookColoursOutOfRange",
            {{"ChapterLookCfg",
              kLooks + lookRow(1, "forest", "0.4;0.5", "30\t70", "1;1.5;0.9") + otherLooks()}},
            {"ChapterLookCfg row 1 (ID 1), Ground: must be three values from 0 to 1, red;green;blue (found 2 "
             "values)",
             "ChapterLookCfg row 1 (ID 1), Light: must be three values from 0 to 1, red;green;blue (found 3 "
             "values)"}},
        Broken{"ChapterLookFogEndsBeforeItBegins",
               {{"ChapterLookCfg", kLooks + lookRow(1, "forest", "0.4;0.5;0.3", "70\t30") + otherLooks()}},
               {"ChapterLookCfg row 1 (ID 1), FogEnd: must be above FogStart (found 30 and 70)"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TableCheckLists, ARepeatedIdAndLvIsARowNeverFound) {
    // The build refuses such rows, so the file is made by hand.
    datatest::Bytes rows;
    // The number of rows comes first, then six values per row in the order ID, Lv, Hp, Damage,
    // AttackSpeed, UpLvCost. The count must match the rows written below.
    rows.i32(3);
    rows.i32(1).i32(1).f32(100).f32(10).f32(0).i32(25);
    rows.i32(1).i32(2).f32(110).f32(11).f32(2).i32(30);
    // Repeats the ID and Lv of the first row with other values. A lookup by that pair stops at row
    // 1, so these values would never take effect.
    rows.i32(1).i32(1).f32(999).f32(99).f32(9).i32(1);
    // The file holds this one table, so the check may well report other problems too; that is why
    // the expected message is searched for instead of comparing the whole list.
    data::ConfigManager::LoadConfigBytes(datatest::file({{datatest::PlayerUpdate, rows.bytes()}}));
    const auto problems = tablegen::checkTables();
    EXPECT_NE(
        std::find(problems.begin(), problems.end(),
                  "PlayerUpdateCfg row 3 (ID 1), Lv: the same ID and Lv as row 1; this row is never found"),
        problems.end());
}

}  // namespace
