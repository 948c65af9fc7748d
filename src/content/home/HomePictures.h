#pragma once
// The home screens' pictures, painted in code: the role icon, one icon per prop, the coin, the
// gear of the settings button and the role's skill badges.

namespace content {

inline constexpr const char* kCoinPicture = "UI/Home/Coin";
inline constexpr const char* kGearPicture = "UI/Home/Gear";
inline constexpr const char* kSkillPictureBase = "UI/Home/Skill";  // + index from 1

void registerHomePictures();

}  // namespace content
