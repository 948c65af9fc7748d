#pragma once
// The battle HUD's templates: the HUD canvas (bars, counters, pause button and panel, boss
// warning, result page), the floating damage text and the toast label.
namespace content {

// Shares its path with the battle scene's builder (content/battle/BattleContent.h).
inline constexpr const char* kGameUiPath = "Prefabs/UI/GameUI";

void registerUiContent();

}  // namespace content
