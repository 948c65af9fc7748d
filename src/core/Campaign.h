#pragma once
// The campaign's rules and records: which chapters the home screen lets the player choose, what
// a battle pays, the records kept per chapter, the totals of the statistics page, and the
// first-run hints. Saved in the settings store like the rest of the save; the keys' rows are in
// core/SaveKeys.h. A stored value that cannot be read counts as none (0) and is never a reason
// to lose the rest of the save.
#include <cstdint>
#include <string>

#include "data/OrderedMap.h"

namespace platform {
class SettingsStore;
}

namespace game::Campaign {

// ---- chapter choice ------------------------------------------------------------------------

// The chapter a battle started from home plays: the one wanted, kept within 1 and the saved
// chapter (never beyond the last chapter, maxLv).
int32_t clampChapter(int32_t wanted, int32_t saved, int32_t maxLv);
// A chapter below the saved one, or the last chapter (maxLv) once it was won, has been won
// before: playing it again is a replay.
bool isReplay(int32_t chapter, int32_t saved, int32_t maxLv, bool lastChapterWon);

// ---- payout --------------------------------------------------------------------------------

// What a chapter pays on top of the coins picked up (its PayoutCfg row).
struct PayoutRule {
    int32_t winCoins = 0;         // a first win
    int32_t replayPercent = 100;  // a replay pays this share of what a first play pays
    int32_t lossPercent = 0;      // a loss pays this share of winCoins, times the progress reached
};
// The chapter's row, or a rule that pays only the coins picked up when the table has none.
PayoutRule ruleOf(int32_t chapter);
// The coins a battle pays: picked (0 or more) plus the chapter's bonus for a win, or its share
// by progress (0 to 1) for a loss; a replay's bonus is cut to replayPercent. Never negative,
// never past the int range.
int32_t payout(const PayoutRule& rule, bool won, bool replay, float progress, int32_t picked);
// The bonus alone (payout minus the coins picked up).
int32_t bonus(const PayoutRule& rule, bool won, bool replay, float progress);

// ---- records -------------------------------------------------------------------------------

struct ChapterRecord {
    int32_t bestSeconds = 0;  // the fastest win, whole seconds; 0 for none yet
    int32_t mostKills = 0;
    int32_t wins = 0;
    int32_t losses = 0;
};
// What a finished battle changed in the records.
struct NewRecords {
    bool bestTime = false;
    bool mostKills = false;
    bool any() const { return bestTime || mostKills; }
};

ChapterRecord record(int32_t chapter, platform::SettingsStore* store = nullptr);
// A battle of chapter ended: counts the win or loss, keeps a faster win (in whole seconds as the
// clock shows them, at least 1) and more kills. The first win of a chapter is its best time; the first kills
// of a chapter (more than 0) are its most kills.
NewRecords submit(int32_t chapter, bool won, float seconds, int32_t kills,
                  platform::SettingsStore* store = nullptr);

// ---- statistics ----------------------------------------------------------------------------

struct Totals {
    int32_t battles = 0;
    int32_t wins = 0;
    int32_t coinsEarned = 0;
    int32_t coinsSpent = 0;
    int32_t secondsPlayed = 0;
    data::IntMap killsByKind;  // enemy kind (EnemyConfigCfg id % 100) -> kills
};
Totals totals(platform::SettingsStore* store = nullptr);
// A battle ended after seconds: adds it to the totals with its coins and kills by kind.
void addBattle(bool won, float seconds, int32_t coins, const data::IntMap& killsByKind,
               platform::SettingsStore* store = nullptr);
// Coins spent on an upgrade.
void addSpent(int32_t coins, platform::SettingsStore* store = nullptr);

// ---- first-run hints -----------------------------------------------------------------------

enum class Hint { Steer = 0, Gems = 1, Coins = 2, Props = 3 };
constexpr int kHintCount = 4;
// The common text of a hint (LanguageCommonCfg), and the line that says a tap closes it.
int hintText(Hint h);
constexpr int kHintCloseText = 644;
// Hints show only in the first battle of a new save: true while that battle may still show them
// (no battle finished yet, and the save began at chapter 1).
bool hintsOpen(platform::SettingsStore* store = nullptr);
// True when the hint is to be shown now: hints are open and it was never shown. Marks it
// shown, so that it is shown once.
bool takeHint(Hint h, platform::SettingsStore* store = nullptr);
// Closes the hints for good (the first battle ended, or the player dismissed them all).
void closeHints(platform::SettingsStore* store = nullptr);

}  // namespace game::Campaign
