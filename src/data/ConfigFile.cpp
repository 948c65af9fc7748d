/*
 * Adds disk reading to ConfigManager, and a load that also checks the tables.
 */
#include "data/ConfigManager.h"
#include "data/TableCheck.h"
#include "platform/files/Files.h"

namespace data {

void ConfigManager::LoadConfig(const std::string& cfgdatapath) {
    LoadConfigBytes(platform::Files::readFile(cfgdatapath));
}

void loadCheckedConfig(const std::string& path) {
    ConfigManager::LoadConfig(path);
    // The check runs on the filled tables, which keep their rows when this throws.
    if (auto problems = checkTables(); !problems.empty()) throw ConfigCheckError(std::move(problems));
}

}  // namespace data
