#pragma once
// The dictionary text of the saved level maps: 'id,lv;id,lv' in map order.
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "data/OrderedMap.h"

namespace game {

// The saved role and prop levels: id to level, in the order they were read.
using data::IntMap;
using data::OrderedMap;

// A text that is not in the dictionary text form.
class DictTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads dictionary text into a new map in text order. Every ';'-piece is an entry (an empty one
// too) of at least two ','-pieces, key and level; further pieces are ignored. Throws
// DictTextError for a missing level, a piece that is no integer or a repeated key.
IntMap readDictText(std::string_view text);

// Writes a map as dictionary text: "k,v" entries joined by ';'; the empty map gives "".
template <typename T>
std::string writeDictText(const OrderedMap<T, T>& dic) {
    std::string out;
    for (const auto& [key, value] : dic) fmt::format_to(std::back_inserter(out), "{},{};", key, value);
    if (out.size() >= 2) out.pop_back();
    return out;
}

}  // namespace game
