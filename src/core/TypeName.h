#pragma once
// Readable C++ type names for log lines ("game::HomeUI" rather than the mangled form).
#include <string>
#include <typeinfo>

namespace game {

std::string typeName(const std::type_info& type);

}  // namespace game
