// libFuzzer entry: any bytes given to the Config.data reader load or throw ConfigFormatError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/ConfigManager.h"
#include "data/DynamicPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    data::ConfigManager::Clear();
    try {
        data::ConfigManager::LoadConfigBytes(std::string_view(reinterpret_cast<const char*>(bytes), size));
    } catch (const data::ConfigFormatError&) {
    }
    return 0;
}
