/*
 * Names the keys under which the home screens fetch their fixed texts, so that a label or toast
 * asks GameUtils::getLanguageCommonString for a name instead of a bare number. The values are
 * table keys, not a sequence: gaps mean nothing, but a changed value fetches a different row.
 */
#pragma once
// LanguageCommonCfg ids of the home screens' fixed texts.

namespace game::HomeTexts {

// Joined directly to the level number, so a space between them has to be part of the text.
inline constexpr int LevelPrefix = 2;
inline constexpr int MaxLevel = 3;
inline constexpr int NotEnoughCoins = 5;
inline constexpr int Attack = 19;
inline constexpr int Hp = 20;
inline constexpr int StartBattle = 21;
inline constexpr int TabHome = 22;
inline constexpr int TabRole = 23;
inline constexpr int TabMagic = 24;
inline constexpr int Language = 25;
inline constexpr int NextStart = 26;
inline constexpr int Upgrade = 30;
inline constexpr int Coins = 36;
inline constexpr int Skills = 37;
inline constexpr int Close = 38;
inline constexpr int MaxBadge = 41;
inline constexpr int Chinese = 43;
inline constexpr int English = 44;
// The sound and display settings.
inline constexpr int SoundAndDisplay = 60;
inline constexpr int MusicVolume = 61;
inline constexpr int SoundVolume = 62;
inline constexpr int ScreenShake = 63;
inline constexpr int DamageNumbers = 64;
inline constexpr int ReducedFlashing = 65;
inline constexpr int TextSize = 66;
inline constexpr int RenderScale = 550;
inline constexpr int RenderScaleAuto = 551;
inline constexpr int FrameRate = 552;

}  // namespace game::HomeTexts
