#pragma once
// The game's one string splitter: the tables' lists and maps and the save's dictionary texts.
#include <string_view>
#include <vector>

namespace data {

// Cuts at every separator; an empty piece is a piece, so "" gives one empty piece and ";" two.
// The pieces view into text.
std::vector<std::string_view> split(std::string_view text, char separator);

}  // namespace data
