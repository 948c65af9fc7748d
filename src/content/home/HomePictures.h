#pragma once
// The game's pictures, painted in code: the role portrait, one icon per prop, the coin, the gear
// of the settings button, the role's skill badges, and one icon per upgrade of the level-up
// choice (a sword, a heart, bullets, a winged boot, a gem with its reach; coins; a star), which the
// role panel's attack and hit points wear too.

namespace content {

inline constexpr const char* kCoinPicture = "UI/Home/Coin";
inline constexpr const char* kGearPicture = "UI/Home/Gear";
inline constexpr const char* kSkillPictureBase = "UI/Home/Skill";  // + index from 1
// The upgrades' icons: kUpgradeIconBase + the attribute skill's id (1 to 5), the coin choice's and
// the special skill's (game/ui BattleTexts names them the same way).
inline constexpr const char* kUpgradeIconBase = "UI/Icons/Attri";
inline constexpr const char* kCoinChoiceIcon = "UI/Icons/Coins";
inline constexpr const char* kSpecialIcon = "UI/Icons/Special";
// The battle counters' icons: a gem and a skull (the coin is kCoinPicture).
inline constexpr const char* kGemIcon = "UI/Icons/Gem";
inline constexpr const char* kKillsIcon = "UI/Icons/Kills";

void registerHomePictures();

}  // namespace content
