#include "core/DictText.h"

#include <vector>

#include "core/NumberText.h"

namespace game {
namespace {

std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

IntMap readDictText(std::string_view text) {
    IntMap map;
    const auto entries = split(text, ';');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto parts = split(entries[i], ',');
        const auto fail = [&](std::string_view why) {
            return DictTextError(fmt::format("entry {} \"{}\" of \"{}\" {}", i + 1, entries[i], text, why));
        };
        if (parts.size() < 2) throw fail("has no level after ','");
        const auto key = parseInt32(parts[0]);
        if (!key) throw fail(fmt::format("has the id \"{}\", which is no integer", parts[0]));
        const auto level = parseInt32(parts[1]);
        if (!level) throw fail(fmt::format("has the level \"{}\", which is no integer", parts[1]));
        if (!map.insert(*key, *level)) throw fail(fmt::format("repeats the id {}", *key));
    }
    return map;
}

}  // namespace game
