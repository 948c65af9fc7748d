/*
 * Turns saved level text into a map, splitting at ';' and then ',', and stops at the first bad
 * entry, so that a caller gets the complete map or a DictTextError, never part of one.
 */
#include "core/DictText.h"

#include "core/NumberText.h"
#include "data/Split.h"
#include "platform/log/Log.h"

namespace game {

IntMap readDictText(std::string_view text) {
    IntMap map;
    const auto entries = data::split(text, ';');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto parts = data::split(entries[i], ',');
        const auto fail = [&](std::string_view why) {
            return DictTextError(fmt::format("entry {} \"{}\" of \"{}\" {}", i + 1,
                                             platform::clipped(entries[i]), platform::clipped(text), why));
        };
        if (parts.size() < 2) throw fail("has no level after ','");
        const auto key = parseInt32(parts[0]);
        if (!key)
            throw fail(fmt::format("has the id \"{}\", which is no integer", platform::clipped(parts[0])));
        const auto level = parseInt32(parts[1]);
        if (!level)
            throw fail(fmt::format("has the level \"{}\", which is no integer", platform::clipped(parts[1])));
        // For "1,2;1,3" the second insert returns false, so entry 2 is reported and level 2 is not
        // quietly replaced.
        if (!map.insert(*key, *level)) throw fail(fmt::format("repeats the id {}", *key));
    }
    return map;
}

}  // namespace game
