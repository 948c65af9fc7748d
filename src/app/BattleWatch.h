#pragma once
// Watches the battles of a run from the outside for the report: one record per battle,
// opened when a battle controller starts playing and closed when it shows a result or leaves.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "enemies/EnemyTally.h"
#include "platform/scene/ObjectRef.h"

namespace app {

struct BattleRecord {
    int level = 0;
    std::string result = "Unfinished";  // "Success" | "Fail" | "Unfinished"
    int kills = 0;
    int spawned = 0;
    int levelEnemies = 0;
    double progress = 0.0;
    int coins = 0;
    double gameSeconds = 0.0;
    int maxLiveEnemies = 0;
    double playerHpEnd = 0.0;
    int levelReached = 1;
    // The upgrades the level-ups gave, in order: "Attribute" or "Coin" with the skill id.
    std::vector<std::pair<std::string, int>> choices;
    // By enemy kind number (table id % 100) as text: kills, and the hits and hit points the hero
    // lost to that kind and its projectiles. Kinds with nothing to count are left out.
    std::map<std::string, int> killsByKind;
    // Elites that came, chests opened, power-ups taken by kind ("Multi" ... "Attack", every kind
    // listed), rerolls and skips used, and the longest stretch in seconds with a boss the only
    // enemy alive.
    bool endless = false;  // an endless run (its level is the last chapter's)
    int elites = 0;
    int chests = 0;
    std::map<std::string, int> powerUps;
    int rerolls = 0;
    int skips = 0;
    int freeUpgrades = 0;  // upgrades from chests, among the choices
    double bossAloneSeconds = 0.0;
    std::map<std::string, game::KindHurt> hurtByKind;
    // What the result page paid and kept: the chapter played, the coins paid (picked up plus the
    // chapter's bonus), whether the chapter had been won before, the records it set
    // ("best_time", "most_kills").
    int chapter = 0;
    int roleLevel = 0;  // the role's level the battle was played at
    int payout = 0;
    bool replay = false;
    std::vector<std::string> newRecords;
};

class BattleWatch {
public:
    // Samples the live battle; the engine calls it at the end of every frame.
    void observe();
    // Closes a battle still open when the run ends.
    void finish();

    const std::vector<BattleRecord>& battles() const { return battles_; }
    // Battles that have shown their result.
    int resultsShown() const { return results_; }

private:
    void sample(BattleRecord& r) const;
    // The by-kind counts since the battle opened; when the battle closes (they cost strings).
    void sampleKinds(BattleRecord& r) const;
    void samplePayout(BattleRecord& r) const;

    std::vector<BattleRecord> battles_;
    platform::ObjectRef controller_;
    bool open_ = false;
    float startTime_ = 0.f;
    game::EnemyTally tallyAtStart_;  // the process-wide counters when the battle opened
    int results_ = 0;
};

}  // namespace app
