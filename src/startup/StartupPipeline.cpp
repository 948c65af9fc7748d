/*
 * Brings the game from an unchecked data folder to loaded tables and a restored save, turning the
 * exceptions caught around the steps into a StartupFailure. Each step builds on the ones before:
 * the staged copy needs the data folder, the loader reads that copy, and the save is restored
 * after the tables are in. Store errors are sorted by saveProblem and other exceptions by failed,
 * while a run that reaches the end carries the text of saveNotice.
 */
#include "startup/StartupPipeline.h"

#include <exception>
#include <filesystem>

#include "core/PlayerData.h"
#include "data/TableCheck.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

namespace game {
namespace {

using Kind = StartupFailure::Kind;

// A save that cannot be used (and was left as it is).
StartupResult saveProblem(const platform::StoreError& e) {
    // Every kind but Busy counts as read-only, so a new StoreError kind shows as SaveReadOnly
    // until it is told apart here.
    const Kind kind = e.kind() == platform::StoreError::Kind::Busy ? Kind::SaveBusy : Kind::SaveReadOnly;
    return {StartupFailure{kind, e.what()}, {}};
}

StartupResult failed(Kind kind, const std::exception& e) {
    return {StartupFailure{kind, e.what()}, {}};
}

// What restoring the save set aside or reset, for the screen.
std::string saveNotice() {
    // The two parts are independent: the line break goes in only when a set-aside copy was named
    // first, so a notice of reset values alone starts with its heading and not with an empty line.
    std::string notice;
    if (const auto& broken = platform::SettingsStore::instance().brokenCopy(); !broken.empty())
        notice = startupText(StartupText::SaveKeptAside, broken.filename().string());
    if (const auto& notes = PlayerData::Instance().recoveryNotes(); !notes.empty()) {
        if (!notice.empty()) notice += "\n";
        notice += startupText(StartupText::SavedValuesReset);
        for (const std::string& note : notes) notice += "\n" + note;
    }
    return notice;
}

}  // namespace

StartupText StartupFailure::text() const {
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // a new Kind; the return below the switch serves a value outside the enum.
    switch (kind) {
        case Kind::DataDirInUse:
            return StartupText::DataDirInUse;
        case Kind::DataDirUnwritable:
            return StartupText::DataDirUnwritable;
        case Kind::DataFileMissing:
            return StartupText::CopyFailed;
        case Kind::DataFileBroken:
            return StartupText::DataFileBroken;
        case Kind::SaveUnreadable:
            return StartupText::SaveUnreadable;
        case Kind::SaveBusy:
            return StartupText::SaveBusy;
        case Kind::SaveReadOnly:
            return StartupText::SaveReadOnly;
    }
    return StartupText::SaveUnreadable;
}

ConfigCopy::Result ConfigCopy::DownloadFile(const std::string& url, const std::string& parentPath,
                                            const std::string& downloadFilePathAndName) {
    // The whole read happens before anything on disk is touched.
    const std::string bytes = platform::Files::readPackaged(url);
    Result result;
    result.bytes = bytes.size();
    std::error_code ec;
    // An error while looking also gives false here and leads to makeDirs. An older copy is looked
    // for only when the folder was already there.
    if (!std::filesystem::is_directory(parentPath, ec)) {
        platform::Files::makeDirs(parentPath);
        result.createdDirectory = true;
    } else if (std::filesystem::exists(downloadFilePathAndName, ec)) {
        result.replacedOld = platform::Files::deleteFile(downloadFilePathAndName);
    }
    platform::Files::writeFile(downloadFilePathAndName, bytes);
    return result;
}

StartupResult StartupPipeline::run() const {
    // Files moved aside before this run are the save's, reported below by the store.
    platform::Files::takeKeptAside();
    // Every later step writes into the data location; say so plainly when it cannot, or when
    // another copy of the game holds it.
    if (const auto* claim = platform::Files::dataDirClaim(); claim && !claim->ok)
        return {StartupFailure{claim->inUse ? Kind::DataDirInUse : Kind::DataDirUnwritable, claim->problem},
                {}};
    try {
        // Called for its exception alone: the path is dropped here and asked for again when the
        // copy is staged.
        platform::Files::dataDir();
    } catch (const std::exception& e) {
        return failed(Kind::DataDirUnwritable, e);
    }
    try {
        // The StoreError handler below stays first: handlers are tried in order, and the general
        // one reports everything as SaveUnreadable.
        if (setLanguage) setLanguage();
    } catch (const platform::StoreError& e) {
        return saveProblem(e);
    } catch (const std::exception& e) {
        return failed(Kind::SaveUnreadable, e);
    }

    // Declared outside the try block because the loader further down reads the staged copy by this
    // path.
    std::filesystem::path file;
    try {
        const std::filesystem::path dir = platform::Files::dataDir() / ConfigCopy::kConfigDirName;
        file = dir / ConfigCopy::kConfigFileName;
        const auto copied =
            ConfigCopy::DownloadFile(ConfigCopy::kPackagedConfig, dir.string(), file.string());
        platform::logInfo("staged {} ({} bytes{})", file.string(), copied.bytes,
                          copied.createdDirectory ? ", new folder"
                          : copied.replacedOld    ? ", old copy replaced"
                                                  : "");
    } catch (const std::exception& e) {
        // A packaged file that is there but cannot be copied points at the data folder.
        return failed(platform::Files::packagedExists(ConfigCopy::kPackagedConfig) ? Kind::DataDirUnwritable
                                                                                   : Kind::DataFileMissing,
                      e);
    }
    // A block of its own keeps a file that was copied but does not load (DataFileBroken) apart
    // from one that could not be copied.
    try {
        data::loadCheckedConfig(file.string());
    } catch (const std::exception& e) {
        return failed(Kind::DataFileBroken, e);
    }
    platform::logInfo("config done");
    // The callback may be left empty, hence the test. It runs outside the try blocks, so whatever
    // it throws reaches the caller of run().
    if (tablesLoaded) tablesLoaded();
    try {
        PlayerData::Instance().InitData();
    } catch (const platform::StoreError& e) {
        return saveProblem(e);
    } catch (const std::exception& e) {
        return failed(Kind::SaveUnreadable, e);
    }
    // Asked for only after InitData, since the notice tells what that restore set aside or reset.
    return {std::nullopt, saveNotice()};
}

}  // namespace game
