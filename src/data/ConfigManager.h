#pragma once
// Loads Config.data into the thirteen tables. The file: int32 payload length L, then the payload
// (the thirteen tables back to back, each an int32 row count and its rows, then each extra
// table of ConfigManagers.h as its name's bytes and the table); other bytes after the
// thirteenth table, and bytes after the payload, are ignored. A broken file throws ConfigFormatError
// (a missing one platform::FileError); the tables read before the failure keep their rows.
#include <string>
#include <string_view>

namespace data {

class DynamicPacket;

class ConfigManager {
public:
    static void LoadConfig(const std::string& cfgdatapath);
    // The same on the bytes of a whole file.
    static void LoadConfigBytes(std::string_view fileBytes);
    // Empties every table (tests and tools that load more than once).
    static void Clear();

private:
    static void Deserialize(DynamicPacket& dynamicPacket);
};

}  // namespace data
