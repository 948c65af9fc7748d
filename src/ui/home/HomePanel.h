#pragma once
// The panels of the home scene, in tab order; the value indexes the panel and tab arrays.
#include <cstdint>

namespace game {

enum class HomePanel : int32_t { Home = 0, Role = 1, Magic = 2 };

inline constexpr int kHomePanelCount = 3;

}  // namespace game
