#pragma once
// The battle scene and its ground: the tile "Prefabs/Plane/PlaneBase1" and the decorations
// scattered over new tiles (the big ones cut holes in the walkable area).
namespace content {

inline constexpr const char* kBattleSceneName = "BattleScene";
// The battle scene with an elite, a chest, power-ups, an enraged boss and the upgrade panel on
// show, for looking at them.
inline constexpr const char* kVarietyShowcaseScene = "VarietyShowcase";
inline constexpr const char* kPlaneTilePath = "Prefabs/Plane/PlaneBase1";
// The battle HUD's root (the HUD area registers it): its GameUIController is the controller's.
inline constexpr const char* kBattleHudPath = "Prefabs/UI/GameUI";
// The experience gem (the pickups area registers it).
inline constexpr const char* kExpPrefabPath = "Prefabs/Common/ExpPrefab";

inline constexpr const char* kSmallDecorations[] = {
    "Prefabs/Plane/Elements/Grass", "Prefabs/Plane/Elements/Pebble", "Prefabs/Plane/Elements/Flower"};
inline constexpr const char* kBigDecorations[] = {"Prefabs/Plane/Elements/Rock",
                                                  "Prefabs/Plane/Elements/Tree"};

void registerBattleContent();

}  // namespace content
