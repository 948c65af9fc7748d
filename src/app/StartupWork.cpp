/*
 * Runs the start-up steps in a fixed order, each relying on what went before: the tables are
 * loaded from the copy just written to the data folder. The first failure returns its text at once
 * and the later steps are not run.
 */
#include "app/StartupWork.h"

#include <exception>

#include "core/PlayerData.h"
#include "data/TableCheck.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace app {

std::string runStartupWork() {
    using namespace platform;
    // No claim at all lets the work go on; a failed one stops it before anything is written.
    if (const auto* claim = Files::dataDirClaim(); claim && !claim->ok)
        return "the data folder: " + claim->problem;
    const auto configDir = Files::dataDir() / "Config";
    const auto configFile = configDir / "Config.data";
    try {
        Files::writeFile(configFile, Files::readPackaged("Config/Config.data"));
    } catch (const std::exception& e) {
        return std::string("cannot stage the data file: ") + e.what();
    }
    try {
        data::loadCheckedConfig(configFile.string());
    } catch (const std::exception& e) {
        return std::string("cannot load the data file: ") + e.what();
    }
    logInfo("config done");
    try {
        game::PlayerData::Instance().InitData();
    } catch (const std::exception& e) {
        return std::string("cannot restore the save: ") + e.what();
    }
    return {};
}

}  // namespace app
