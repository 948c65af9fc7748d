/*
 * Gives table tests their input and a place on disk to put it. A test takes its own copy of the
 * map from goodTables(), swaps a text if it wants a fault, and hands the map to write(), which
 * makes one .tsv file per entry in dir; the build then reads that folder. The paths are set in
 * SetUp and deleted in TearDown, so they are valid only while a test runs. Loaded tables are not
 * reset here, so tests that load them do their own clearing.
 */
#pragma once
// A small but complete set of design tables that passes `tablegen check`, written to a fresh
// folder; a test replaces one table's text to break exactly one thing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "data/ConfigManager.h"

namespace tooltest {

// Table name to tab-separated text, header first. The tables refer to each other, so a changed id
// must be followed everywhere: texts 100 and 101, enemies 1 and 5, waves 101 and 102, levels 1 to
// 8. Tests also depend on exact contents: role 1 has levels 1 to 3 and attribute 1 has levels 1
// and 2, so the cases with huge maximum levels expect Lv 4 and Lv 3 as the first gaps. Mixed
// spellings such as TRUE, NULL and empty cells give the parsers something to handle.
inline std::map<std::string, std::string> goodTables() {
    return {
        {"AttriSkillCfg", "ID\tName\tMaxlv\tUnlockLevel\tDesc\n1\t100\t2\t1\t101\n"},
        {"AttriSkillUpdateCfg", "ID\tLv\tValue\n1\t1\t10\n1\t2\t20\n"},
        {"BattlePropsCfg",
         "ID\tName\tPrefabName\tIcon\tPropType\tUnlockCosts\tParams\tDesc\tUnlockLevel\n"
         "1\t100\tProps_AddHp\tIcon_AddHp\t0\t0;50;100;200;400\t20;25;30;35;40\t101\t1\n"
         "2\t100\tProps_Boom\tIcon_Boom\t2\t0;50;100;200;400\t1;1.5;2;2.5;3\t101\t2\n"},
        {"EnemyConfigCfg",
         "ID\tName\tHp\tDamage\tMoveSpeed\tAttackCd\tAttackRange\tDamageRange\tCoinRate\tCoinRange\tIsBoss\tD"
         "iePartical\n"
         "1\tGrunt\t20\t5\t2.2\t1.5\t1.5\t1.8\t0.4\t1;3\tfalse\t0.35;0.8;0.3\n"
         "5\tNinja\t18\t6\t2.6\t2\t9\t12\t0.5\t1;4\tTRUE\t0.2;0.2;0.9\n"},
        {"LanguageCfg", "ID\tCN\tEN\n100\t名字\tName\n101\t描述 &1\tText &1\n"},
        {"LanguageCommonCfg",
         "ID\tCN\tEN\n1\t第\tChapter \n2\t等级\tLv.\n3\t已满级\tMax\n5\t金币不足\tNot enough "
         "coins\n10\t设置\tSettings\n"
         "11\t震动\tVibration\n12\t点击关闭\tTap to "
         "close\n14\t失败\tFailed\n15\t胜利\tVictory\n16\t继续\tContinue\n"
         "17\t退出\tExit\n19\t攻击\tAttack\n20\t生命\tHP\n"},
        {"LvConfigCfg",
         "ID\tWaveConfig\tEnemyDamageAdd\tEnemyHpAdd\tBossId\tBgOffset\n"
         "1\t101;102\t1\t1\t0\tNULL\n2\t101\t1.1\t1.1\t0\t\n3\t101\t1.2\t1.2\t0\t\n4\t101\t1.3\t1.3\t0\t\n"
         "5\t101\t1.4\t1.4\t0\t\n6\t101\t1.5\t1.5\t0\t\n7\t101\t1.6\t1.6\t0\t\n8\t102\t1.7\t1.7\t0\t0;0\n"},
        {"WaveConfigCfg", "ID\tWaveCount\tTotalTime\tCfgDetail\n101\t2\t6\t1;8\n102\t1\t5\t1;2|5;1\n"},
        {"PlayerConfigCfg",
         "ID\tName\tDesc\tRarity\tMoveSpeed\tPickUpRange\tIcon\tSkillIds\tMaxLv\n1\t100\t101\t1\t5\t2."
         "5\troleIcon1\t1;2\t3\n"},
        {"PlayerSkillConfigCfg", "ID\tDesc\tIcon\tSkillDatas\n1\t101\ts1\t6;60\n2\t101\ts2\t2\n"},
        {"PlayerUpdateCfg",
         "ID\tLv\tHp\tDamage\tAttackSpeed\tUpLvCost\n1\t1\t100\t10\t0\t25\n1\t2\t110\t11\t2\t30\n1\t3\t120\t1"
         "2\t4\t0\n"},
        {"SpecialSkillCfg", "ID\tName\tUnlockLevel\tDesc\n1\t100\t1\t101\n"},
        {"SpecialSkillUpdateCfg", "ID\tLv\tParam1\tLastTime\n1\t1\t1.5\t10\n"},
        {"BattleLvCfg", "ID\tNeedExp\n1\t18\n2\t30\n"},
        {"ChapterRuleCfg",
         "ID\tEliteEvery\tEliteHpMul\tEliteDamageMul\tEliteScale\tEliteExtra\tElitePowerUpRate\tChestPowerUpR"
         "ate\tRerolls\tSkips\tSkipCoins\tBossPhase\tBossRing\tBossLonelySeconds\n"
         "1\t60\t6\t1.5\t1.6\t1\t0.5\t0.6\t1\t1\t20\t1\t6\t8\n2\t60\t6\t1.5\t1.6\t2\t0.5\t0."
         "6\t1\t1\t20\t2\t6\t8\n3\t60\t6\t1.5\t1.6\t1\t0.5\t0.6\t1\t1\t20\t1\t6\t8\n4\t60\t6\t1.5\t1.6\t2\t0."
         "5\t0.6\t1\t1\t20\t2\t6\t8\n5\t60\t6\t1.5\t1.6\t1\t0.5\t0.6\t1\t1\t20\t1\t6\t8\n6\t60\t6\t1.5\t1."
         "6\t2\t0.5\t0.6\t1\t1\t20\t2\t6\t8\n7\t60\t6\t1.5\t1.6\t1\t0.5\t0.6\t1\t1\t20\t1\t6\t8\n8\t60\t6\t1."
         "5\t1.6\t2\t0.5\t0.6\t1\t1\t20\t2\t6\t8\n"},
        {"EndlessCfg", "ID\tWaveConfig\tEnemyDamageAdd\tEnemyHpAdd\n1\t101;102\t1.7\t1.7\n2\t102\t2\t2.5\n"},
        {"ChapterLookCfg",
         "ID\tScenery\tGround\tGroundEdge\tSky\tFogStart\tFogEnd\tLight\tAmbient\tAccent\n"
         "1\tforest\t0.4;0.5;0.3\t0.3;0.4;0.2\t0.5;0.7;0.8\t30\t70\t1;1;0.9\t0.4;0.5;0.5\t0.8;0.3;0."
         "9\n2\tforest\t0.4;0.5;0.3\t0.3;0.4;0.2\t0.5;0.7;0.8\t30\t70\t1;1;0.9\t0.4;0.5;0.5\t0.8;0.3;0."
         "9\n3\tforest\t0.4;0.5;0.3\t0.3;0.4;0.2\t0.5;0.7;0.8\t30\t70\t1;1;0.9\t0.4;0.5;0.5\t0.8;0.3;0."
         "9\n4\tforest\t0.4;0.5;0.3\t0.3;0.4;0.2\t0.5;0.7;0.8\t30\t70\t1;1;0.9\t0.4;0.5;0.5\t0.8;0.3;0."
         "9\n5\tforest\t0.4;0.5;0.3\t0.3;0.4;0.2\t0.5;0.7;0.8\t30\t70\t1;1;0.9\t0.4;0.5;0.5\t0.8;0.3;0."
         "9\n6\tforest\t0.4;0.5;0.3\t0.3;0.4;0.2\t0.5;0.7;0.8\t30\t70\t1;1;0.9\t0.4;0.5;0.5\t0.8;0.3;0."
         "9\n7\tforest\t0.4;0.5;0.3\t0.3;0.4;0.2\t0.5;0.7;0.8\t30\t70\t1;1;0.9\t0.4;0.5;0.5\t0.8;0.3;0."
         "9\n8\tforest\t0.4;0.5;0.3\t0.3;0.4;0.2\t0.5;0.7;0.8\t30\t70\t1;1;0.9\t0.4;0.5;0.5\t0.8;0.3;0.9\n"},
        {"PayoutCfg",
         "ID\tWinCoins\tReplayPercent\tLossPercent\n1\t40\t50\t60\n2\t60\t50\t60\n3\t80\t50\t60\n4\t100\t50\t"
         "60\n5\t120\t50\t60\n6\t140\t50\t60\n7\t160\t50\t60\n8\t180\t50\t60\n"},
    };
}

// Base fixture that gives a test its own root folder with an empty tables folder inside; derived
// fixtures can keep further files in root, outside the tables.
class TablesFolder : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Names of parameterised tests contain slashes, which would turn into nested folders:
        // Check/BrokenReferences and AreFound/LevelMissing become
        // Check_BrokenReferences_AreFound_LevelMissing.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        // The process id separates test programs running at once, and the suite and test name
        // separate the tests within one.
        root =
            std::filesystem::temp_directory_path() / ("tablegen_test_" + std::to_string(::getpid())) / name;
        // Clears what an aborted run may have left under the same process id, so that no old table
        // is picked up by a build.
        std::filesystem::remove_all(root);
        dir = root / "tables";
        // Creates the missing parents too, so root needs no call of its own.
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // The file name must be the table's name plus .tsv, since that is how the round trip test
    // finds a table again. Files already in the folder but not in the map stay as they are.
    void write(const std::map<std::string, std::string>& tables) const {
        for (const auto& [name, text] : tables) writeFile(dir / (name + ".tsv"), text);
    }
    static void writeFile(const std::filesystem::path& path, const std::string& text) {
        // Binary mode keeps line breaks and control bytes exactly as given on any platform, and
        // truncation lets a test write the same file again. The stream closes on return, so the
        // file can be read straight away.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    std::filesystem::path root;
    // The folder handed to the build; it lies inside root and goes away with it.
    std::filesystem::path dir;
};

}  // namespace tooltest
