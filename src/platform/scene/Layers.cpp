/*
 * Keeps one table of layer names, filled with a few defaults on first use, and turns names into
 * indices and bit masks by searching it from index 0. The lookups read the table define writes to,
 * so a name has to be defined before it is looked up.
 */
#include "platform/scene/Layers.h"

#include <array>

#include "platform/log/Log.h"

namespace platform::Layers {
namespace {

std::array<std::string, kCount>& names() {
    static std::array<std::string, kCount> n = [] {
        std::array<std::string, kCount> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}

}  // namespace

void define(int layer, std::string_view name) {
    if (layer < 0 || layer >= kCount) {
        logError("layer {} is out of range 0..{}", layer, kCount - 1);
        return;
    }
    names()[layer].assign(name);
}

int nameToLayer(std::string_view name) {
    // Slots without a name hold empty strings, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    const auto& n = names();
    for (int i = 0; i < kCount; ++i)
        if (n[i] == name) return i;
    return -1;
}

const std::string& layerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < kCount ? names()[layer] : none;
}

unsigned maskOf(std::initializer_list<std::string_view> list) {
    unsigned mask = 0;
    for (auto name : list) {
        const int l = nameToLayer(name);
        // An unknown name comes back as -1, and shifting by a negative count is undefined. "Water"
        // and "UI" give 1 << 4 | 1 << 5 = 48.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

}  // namespace platform::Layers
