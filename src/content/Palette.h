#pragma once
// The game's shared colours, named once. The screens (the HUD, the home screens, the settings,
// the loading screen) draw their texts, panels and buttons in these; the models share their dark
// details and the boss's gold. A colour that only one screen or one model wears stays next to the
// code that builds it. Red, green, blue and opacity in 0 to 1.
#include "platform/scene/Math.h"

namespace content::Palette {

// Texts on the dark panels, and the quieter second line under them.
inline constexpr platform::Vec4 kInk{0.95f, 0.96f, 1.f, 1.f};
inline constexpr platform::Vec4 kDimInk{0.72f, 0.76f, 0.86f, 1.f};
// Coins, titles and what is chosen; the bosses' crown band is the same gold.
inline constexpr platform::Vec4 kGold{1.f, 0.85f, 0.25f, 1.f};
// Panels and windows are opaque: nothing of the scene behind shows through them.
inline constexpr platform::Vec4 kPanel{0.13f, 0.15f, 0.22f, 1.f};
// Plain buttons on a panel (settings, back, the volume steps).
inline constexpr platform::Vec4 kButton{0.3f, 0.33f, 0.45f, 1.f};
// The veil laid over a screen behind an open window.
inline constexpr platform::Vec4 kShade{0.f, 0.f, 0.f, 0.6f};

// Eyes, mouths and soles of the hero and the enemies.
inline constexpr platform::Vec4 kDark{0.08f, 0.08f, 0.1f, 1.f};
// Dark brown leather and stone: the hero's boots, the miner's shells.
inline constexpr platform::Vec4 kBrown{0.25f, 0.2f, 0.18f, 1.f};
// The gem magnet, as a prop in the battle and as its icon on the home screen: red with steel poles.
inline constexpr platform::Vec4 kMagnetRed{0.95f, 0.25f, 0.2f, 1.f};
inline constexpr platform::Vec4 kSteel{0.9f, 0.9f, 0.95f, 1.f};

// The same colour at another opacity.
constexpr platform::Vec4 withAlpha(platform::Vec4 color, float alpha) {
    return platform::Vec4{color.x, color.y, color.z, alpha};
}

}  // namespace content::Palette
