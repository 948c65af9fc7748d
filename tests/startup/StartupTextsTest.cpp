// The start-up's lines: compiled in from LanguageCommonCfg for the moments before (or without)
// the tables, the same texts as the loaded table.
#include <gtest/gtest.h>

#include <set>

#include "core/GlobalData.h"
#include "data/ConfigManager.h"
#include "data/ConfigManagers.h"
#include "platform/files/Files.h"
#include "startup/StartupTexts.h"

using namespace game;

namespace {

// Kept by hand, since C++ cannot walk an enum's members: a new StartupText must be added here too,
// or the test below does not ask for its row and its two texts.
constexpr StartupText kEveryText[] = {
    StartupText::CopyFailed,        StartupText::DataFileBroken,   StartupText::SaveUnreadable,
    StartupText::DataDirUnwritable, StartupText::DataDirInUse,     StartupText::SaveBusy,
    StartupText::SaveReadOnly,      StartupText::SavedValuesReset, StartupText::SaveKeptAside,
    StartupText::AccountKeptAside,  StartupText::TokenKeptAside,   StartupText::KitKeptAside,
    StartupText::FileKeptAside,     StartupText::LoginExpired,
};

// Has no SetUp() that loads the tables: each test decides when they arrive, so the lines can also
// be read before them.
class StartupTexts : public ::testing::Test {
protected:
    // Fills the process-wide tables from the packaged file. Nothing here unloads them, so checks
    // without tables must come first in a test.
    static void loadTables() {
        data::ConfigManager::LoadConfig((platform::Files::packagedDir() / "Config" / "Config.data").string());
    }
};

TEST_F(StartupTexts, TheCompiledInRowsAreTheDataFilesRows) {
    loadTables();
    std::set<int> inTable;
    data::LanguageCommonCfgMgr::Instance().forEachRecord([&](const data::LanguageCommonCfg& row) {
        // Ids 350 to 449, both included, are compared with the compiled-in rows; others, such as
        // common text 33, are passed over.
        if (row.ID < 350 || row.ID > 449) return;
        inTable.insert(row.ID);
        EXPECT_EQ(builtInStartupText(row.ID, true), row.CN) << row.ID;
        EXPECT_EQ(builtInStartupText(row.ID, false), row.EN) << row.ID;
    });
    for (const StartupText id : kEveryText) {
        const int n = static_cast<int>(id);
        // EXPECT lets the loop go on, so one run names all the missing rows.
        EXPECT_TRUE(inTable.count(n)) << "LanguageCommonCfg has no row " << n;
        // A row blank in both places would pass the comparison above, so the text itself must be
        // there in both languages.
        EXPECT_FALSE(builtInStartupText(n, true).empty()) << n;
        EXPECT_FALSE(builtInStartupText(n, false).empty()) << n;
    }
    EXPECT_TRUE(builtInStartupText(449, true).empty()) << "no row, no text";
}

TEST_F(StartupTexts, LinesShowWithoutTheTablesInTheCurrentLanguageWithTheirNamesFilledIn) {
    const struct {
        StartupText id;
        LanguageEnum language;
        const char* arg1;
        const char* arg2;
        const char* shown;
    } cases[] = {
        {StartupText::CopyFailed, LanguageEnum::CN, "", "",
         "启动失败：无法复制游戏数据文件 Config.data，请重新安装游戏。"},
        {StartupText::DataFileBroken, LanguageEnum::EN, "", "",
         "Start-up failed: the game data file Config.data is broken. Please reinstall the game."},
        {StartupText::SaveKeptAside, LanguageEnum::CN, "settings.db.broken", "",
         "存档无法读取，已另存为 settings.db.broken 并开始新的存档。"},
        {StartupText::FileKeptAside, LanguageEnum::EN, "notes.json", "notes.json.broken",
         "The file notes.json was broken; it was kept as notes.json.broken."},
        {StartupText::LoginExpired, LanguageEnum::CN, "", "", "登录已失效，请重新登录"},
    };
    // The order matters: the first pass reads the compiled-in texts, then the tables are loaded
    // and the same cases must give the same lines.
    for (const bool withTables : {false, true}) {
        if (withTables) loadTables();
        for (const auto& c : cases) {
            // startupText() takes no language argument and follows this global one, so it is set
            // before each call.
            GlobalData::Instance().language = c.language;
            // For FileKeptAside in English, "notes.json" and "notes.json.broken" fill the two
            // places in the line; texts without names get empty arguments.
            EXPECT_EQ(startupText(c.id, c.arg1, c.arg2), c.shown)
                << (withTables ? "tables: " : "built in: ") << c.shown;
        }
    }
}

}  // namespace
