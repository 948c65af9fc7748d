#include "data/ConfigManager.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "data/ConfigManagers.h"
#include "data/DynamicPacket.h"
#include "platform/log/Singletons.h"

namespace data {

void ConfigManager::LoadConfigBytes(std::string_view fileBytes) {
    // The length prefix is read through a packet of its own so that a short file reports the
    // same way as any other value that runs out of data.
    DynamicPacket header(fileBytes.substr(0, std::min<std::size_t>(fileBytes.size(), 4)));
    header.setTable("");
    header.beginField("payload length");
    const int32_t length = header.PackReadInt32();
    if (length < 0) header.failAt(0, "negative payload length " + std::to_string(length));
    const std::string_view payload = fileBytes.substr(4, static_cast<std::size_t>(length));
    DynamicPacket packet(payload, 4);
    Deserialize(packet);
}

void ConfigManager::Clear() {
    forEachDataTable([](auto& manager) { manager.Clear(); });
}

namespace {
const platform::Singletons::Registration kTablesReset{platform::Singletons::Stage::Tables, "tables",
                                                      [] { ConfigManager::Clear(); }};
}  // namespace

void ConfigManager::Deserialize(DynamicPacket& dynamicPacket) {
    forEachTable([&](auto& manager) { manager.Deserialize(dynamicPacket); });
    // Each extra table follows its name; a file of the thirteen alone (or with other bytes
    // after them) still loads and leaves the extra tables empty.
    forEachExtraTable([&](auto& manager) {
        using Record = typename std::remove_reference_t<decltype(manager)>::Record;
        if (dynamicPacket.PackReadTag(Record::TableName)) manager.Deserialize(dynamicPacket);
    });
}

}  // namespace data
