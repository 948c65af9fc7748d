#pragma once
// Where a battle stood at the start of its latest wave, kept in the save so that a battle cut
// short (the app killed, the page closed) can go on from that wave: written at each wave's
// start, removed when the battle ends (won, lost or left). Stored under one key (its row is in
// core/SaveKeys.h) as one line of text, so a crash never leaves half of it:
//   "1 <chapter> <wave> <hp> <exp> <gems> <coins> <kills> <seconds> <type>:<id>,<type>:<id>..."
// A stored line that does not read back whole (another version, a hand edit) is dropped with a
// log line; the rest of the save is untouched.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/SkillTypes.h"

namespace platform {
class SettingsStore;
}

namespace game {

struct BattleCheckpoint {
    int32_t chapter = 0;                // the chapter played (a level table id)
    int32_t wave = 0;                   // the wave that was starting, from 1
    float hp = 0.f;                     // the hero's hit points
    int32_t exp = 0;                    // battle experience: the battle level reached
    int32_t gems = 0;                   // gems collected so far
    int32_t coins = 0;                  // coins picked up so far
    int32_t kills = 0;                  // enemies killed so far
    float seconds = 0.f;                // game seconds since the battle started
    std::vector<SkillLvUpInfo> skills;  // the upgrades taken, in order

    bool operator==(const BattleCheckpoint&) const = default;

    std::string encode() const;
    // nullopt for a text that is not a whole checkpoint of this version with sane values.
    static std::optional<BattleCheckpoint> decode(const std::string& text);

    // The saved checkpoint, if any (null store: the process-wide one). One that cannot be read
    // is removed, with a log line, and reads as none.
    static std::optional<BattleCheckpoint> load(platform::SettingsStore* store = nullptr);
    static void save(const BattleCheckpoint& checkpoint, platform::SettingsStore* store = nullptr);
    static void clear(platform::SettingsStore* store = nullptr);
};

}  // namespace game
