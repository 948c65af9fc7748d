#pragma once
// Both HUD bars draw a share p (0 to 1) as a fill p x kFullBarWidth screen units wide.
namespace game {

inline constexpr float kFullBarWidth = 490.f;

}  // namespace game
