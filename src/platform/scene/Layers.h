#pragma once
// Named layers 0..31. Content defines the names it uses; an unknown name looks up as -1.
#include <string>
#include <string_view>

namespace platform::Layers {

constexpr int kCount = 32;

void define(int layer, std::string_view name);
int nameToLayer(std::string_view name);
const std::string& layerToName(int layer);
// Bit mask of the named layers; unknown names add nothing.
unsigned maskOf(std::initializer_list<std::string_view> names);

}  // namespace platform::Layers
