#pragma once
// The lines the start-up shows when a step fails or the save or a platform file needed mending:
// rows 350 to 449 of LanguageCommonCfg. They have to show before the tables are loaded, and when
// Config.data itself cannot be copied or read, so the build compiles these rows in too (from the
// same table, by `tablegen texts`); once the tables are loaded, their row is used.
#include <string>
#include <string_view>

namespace game {

enum class StartupText : int {
    CopyFailed = 350,
    DataFileBroken = 351,
    SaveUnreadable = 352,
    DataDirUnwritable = 353,
    DataDirInUse = 354,
    SaveBusy = 355,
    SaveReadOnly = 356,
    SavedValuesReset = 357,  // followed by one line per value
    SaveKeptAside = 358,     // &1 the copy's file name
    AccountKeptAside = 359,  // &1 the copy's file name
    TokenKeptAside = 360,    // &1 the copy's file name
    KitKeptAside = 361,      // &1 the copy's file name
    FileKeptAside = 362,     // &1 the file's name, &2 the copy's
    LoginExpired = 363,
    // The login's status line for the player (the developer's detail goes to the log).
    LoginCancelled = 804,
    LoginFailed = 805,
};

// The line in the current language, with &1 and &2 filled in from the arguments given.
std::string startupText(StartupText id, std::string_view arg1 = {}, std::string_view arg2 = {});

// The compiled-in row, in Chinese or English; empty when the build holds no such row.
std::string_view builtInStartupText(int id, bool chinese);

}  // namespace game
