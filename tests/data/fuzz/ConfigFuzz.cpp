// libFuzzer entry: any bytes given to the Config.data reader load or throw ConfigFormatError, and
// the checks the game runs on what loaded never crash whatever the tables hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/ConfigManager.h"
#include "data/DynamicPacket.h"
#include "data/TableCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    data::ConfigManager::Clear();
    try {
        data::ConfigManager::LoadConfigBytes(std::string_view(reinterpret_cast<const char*>(bytes), size));
        (void)data::checkTables();
    } catch (const data::ConfigFormatError&) {
    }
    return 0;
}
