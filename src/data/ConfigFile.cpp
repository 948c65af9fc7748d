/*
 * Loads a config file by reading it whole, then parsing its bytes.
 */
#include "data/ConfigManager.h"
#include "platform/files/Files.h"

namespace data {

void ConfigManager::LoadConfig(const std::string& cfgdatapath) {
    LoadConfigBytes(platform::Files::readFile(cfgdatapath));
}

}  // namespace data
