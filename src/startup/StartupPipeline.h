#pragma once
// The start-up's steps, in order: claim the data folder, adapt the screen to the language, stage
// Config.data in the data folder, load the tables, restore the save. The first step that fails
// stops the run and is returned as a typed failure with its cause; nothing after it runs and the
// save is not touched. What the scene does between the steps (the language's look, the captions
// that need the tables) it passes in.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "startup/StartupTexts.h"

namespace game {

struct StartupFailure {
    enum class Kind {
        DataDirInUse,       // another running copy of the game holds the data folder
        DataDirUnwritable,  // the data folder, or the staged copy in it, cannot be written
        DataFileMissing,    // the packaged Config.data cannot be read
        DataFileBroken,     // the staged Config.data does not load
        SaveUnreadable,     // the save does not restore
        SaveBusy,           // another program holds the save
        SaveReadOnly,       // the save cannot be opened for writing
    };
    Kind kind;
    // The cause: the error's own message, for the log and the line under the failure.
    std::string detail;

    StartupText text() const;
    // The line shown, in the current language.
    std::string line() const { return startupText(text()); }
};

struct StartupResult {
    std::optional<StartupFailure> failure;
    // What the save's restore set aside or reset, for the screen; empty when nothing was.
    std::string notice;
    bool ok() const { return !failure.has_value(); }
};

struct ConfigCopy {
    // The packaged data file (under the app package's files) and the copy's place in the data
    // location.
    static constexpr const char* kPackagedConfig = "Config/Config.data";
    static constexpr const char* kConfigDirName = "Config";
    static constexpr const char* kConfigFileName = "Config.data";

    // What DownloadFile did, for the log and tests.
    struct Result {
        bool createdDirectory = false;
        bool replacedOld = false;
        std::size_t bytes = 0;
    };
    // Copies the packaged file url to downloadFilePathAndName, creating parentPath when it is
    // missing and deleting an older copy first. Throws platform::FileError.
    static Result DownloadFile(const std::string& url, const std::string& parentPath,
                               const std::string& downloadFilePathAndName);
};

class StartupPipeline {
public:
    // Adapts the screen to the language; may save the consent (English mode), so it may throw
    // the store's errors.
    std::function<void()> setLanguage;
    // Runs as soon as the tables are in.
    std::function<void()> tablesLoaded;

    StartupResult run() const;
};

}  // namespace game
