#pragma once
// LanguageCommonCfg ids of the battle screens' texts, and the words of an upgrade choice as the
// choice panel and the result page show them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/SkillTypes.h"
#include "platform/input/Input.h"
#include "platform/scene/Math.h"

namespace game {

namespace BattleTexts {

inline constexpr int LevelPrefix = 2;
inline constexpr int MaxBadge = 41;
inline constexpr int LevelUp = 120;
inline constexpr int ChooseUpgrade = 121;
inline constexpr int CoinChoiceName = 122;
inline constexpr int CoinChoiceDesc = 123;
inline constexpr int Time = 124;
inline constexpr int Kills = 125;
inline constexpr int ResumeHint = 126;  // by touch; the other inputs' hints follow
inline constexpr int ResumeHintKeys = 200;
inline constexpr int ResumeHintPad = 201;
inline constexpr int ResumeHintMouse = 202;
inline constexpr int LeaveBattle = 127;
inline constexpr int LeaveConfirm = 128;
inline constexpr int Leave = 129;
inline constexpr int Cancel = 130;
inline constexpr int LevelReached = 131;
inline constexpr int UpgradesTaken = 132;
inline constexpr int PlayAgain = 133;
inline constexpr int ChooseUpgradesSetting = 134;
inline constexpr int ReducedFlashing = 65;  // shared with the home's display settings
inline constexpr int LowHealth = 136;
inline constexpr int None = 137;
inline constexpr int Back = 138;
inline constexpr int ChoiceKeysHint = 139;
// How to choose a card on a touch screen and on a gamepad (ChoiceKeysHint is the keyboard's).
inline constexpr int ChoiceTapHint = 800;
inline constexpr int ChoicePadHint = 801;
// The result page's buttons after a defeat: the chapter again, and home.
inline constexpr int TryAgain = 802;
inline constexpr int GoHome = 803;
inline constexpr int Boss = 140;
// Power-up names, in the order of kPowerUpSkillIds (Multi to Attack): PowerUpBase + index.
inline constexpr int PowerUpBase = 450;
inline constexpr int Elite = 456;
inline constexpr int Chest = 457;
inline constexpr int Reroll = 458;
inline constexpr int Skip = 459;
inline constexpr int BossEnraged = 460;
inline constexpr int BossCallsKin = 461;
inline constexpr int FreeUpgrade = 462;
inline constexpr int Endless = 463;
inline constexpr int TimeSurvived = 464;
inline constexpr int Best = 465;
inline constexpr int EliteComing = 466;
inline constexpr int Left = 467;
// Settings, vibration and the pause title (shared with the home screens).
inline constexpr int Settings = 10;
inline constexpr int Vibration = 11;
inline constexpr int Paused = 27;
inline constexpr int Resume = 28;
inline constexpr int CoinsEarned = 31;
// LanguageCfg: the name of chapter c is kChapterNameBase + c.
inline constexpr int kChapterNameBase = 4000;

// The chapter's name in the current language.
std::string chapterName(int chapter);
// The text id of the line on how to choose a card, for the input used last: a mouse counts
// as a tap.
int choiceHintFor(platform::InputKind kind);

// Seconds as m:ss ("2:05"); negative counts as 0.
std::string clock(float seconds);

}  // namespace BattleTexts

// What a card of the choice panel shows for one choice.
struct ChoiceWords {
    std::string name;
    std::string desc;
    std::string level;   // "Lv.0 → Lv.1"; empty for a coin choice
    std::string value;   // the bonus at the next level, "+10%"; "+10" coins for a coin choice
    std::string symbol;  // a short sign of the choice (for logs and the bot), not drawn
    platform::Vec4 iconColor{1.f};
    // The drawn icon's picture: "UI/Icons/Attri" + the attribute skill's id, "UI/Icons/Coins",
    // "UI/Icons/Special" (content/home/HomePictures paints them).
    std::string icon;
    int32_t currentLv = 0;
    int32_t nextLv = 0;
};

// The words of a choice for a character whose attribute skills are `skills` (null: none yet).
ChoiceWords choiceWords(const SkillLvUpInfo& choice, const HeldAttriSkills* skills);

// The result page's list of upgrades taken in a battle, one entry per skill in the order it was
// first taken: "Attack Up Lv.3"; coin choices as one entry "Coin supply ×2".
std::vector<std::string> upgradesTaken(const std::vector<SkillLvUpInfo>& taken,
                                       const HeldAttriSkills* skills);

}  // namespace game
