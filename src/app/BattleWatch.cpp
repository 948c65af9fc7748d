/*
 * Follows the current GameController from frame to frame and keeps a BattleRecord for each battle
 * it sees. observe opens a record once a new controller has started, refreshes it through sample
 * while it is open, and closes it on a result or when the controller is gone. controller_ is kept
 * after closing, both to stop the same battle from opening a second record and to let the result
 * page's figures reach the right one. Enemy counts are differences between the process-wide tally
 * and its copy from the opening.
 */
#include "app/BattleWatch.h"

#include <algorithm>

#include "battle/EnemyCreateController.h"
#include "battle/GameController.h"
#include "core/PlayerData.h"
#include "pickups/Props.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"
#include "player/PlayerBase.h"
#include "ui/GameUIController.h"
#include "ui/ResultPage.h"

namespace app {
using game::GameController;
using game::GameStates;

// Overwrites the figures with the latest ones, so a battle that vanishes keeps those of its last
// sampled frame. The peak of live enemies only grows.
void BattleWatch::sample(BattleRecord& r) const {
    const GameController* gc = GameController::Instance;
    if (!gc) return;
    r.level = gc->nowLevelId();
    r.kills = gc->hasKilledEnemysCount();
    r.coins = gc->getCoinCount();
    r.maxLiveEnemies = std::max(r.maxLiveEnemies, static_cast<int>(gc->enemyScripts().size()));
    if (const auto* spawner = gc->enemyCreateController) {
        r.spawned = spawner->hasCreateEnemysCount;
        r.levelEnemies = spawner->maxLvEnemyCount;
        // With 30 of 120 enemies created the progress is 0.25; a level without enemies gives 0 and
        // avoids a division by zero.
        r.progress = spawner->maxLvEnemyCount > 0
                         ? static_cast<double>(spawner->hasCreateEnemysCount) / spawner->maxLvEnemyCount
                         : 0.0;
    }
    if (gc->playerScript) r.playerHpEnd = gc->playerScript->nowHp;
    r.levelReached = gc->battleLv();
    // The list is rebuilt only when its length changes, which spares building the strings every
    // frame.
    if (r.choices.size() != gc->takenSkills().size()) {
        r.choices.clear();
        for (const game::SkillLvUpInfo& c : gc->takenSkills())
            r.choices.emplace_back(c.skillType == game::SkillType::Coin      ? "Coin"
                                   : c.skillType == game::SkillType::Special ? "Special"
                                                                             : "Attribute",
                                   c.skillId);
    }
    r.endless = gc->endless;
    const game::VarietyStats& v = gc->variety();
    r.elites = v.elites;
    r.chests = v.chests;
    for (int i = 0; i < game::kPowerUpKinds; ++i)
        r.powerUps[game::propsTypeName(game::powerUpKind(i))] = v.powerUps[static_cast<std::size_t>(i)];
    r.rerolls = v.rerolls;
    r.skips = v.skips;
    r.freeUpgrades = v.freeUpgrades;
    r.bossAloneSeconds = v.bossAloneSeconds;
    r.gameSeconds = platform::GameTime::time() - startTime_;
    r.chapter = gc->nowLevelId();
    // 0 means not read yet. Once a level is stored it stays, so raising the role later does not
    // alter the record.
    if (r.roleLevel == 0) {
        const game::PlayerData& save = game::PlayerData::Instance();
        r.roleLevel = save.RoleInfo().get(save.RoleId(), 0);
    }
    samplePayout(r);
}

// Does nothing until the result page is shown. It may run in many frames, so the record names are
// cleared before they are added again.
void BattleWatch::samplePayout(BattleRecord& r) const {
    const GameController* gc = GameController::Instance;
    if (!gc) return;
    if (const game::ResultPage* page = gc->uiController ? gc->uiController->resultPage : nullptr;
        page && page->isShown()) {
        r.payout = page->payout();
        r.replay = page->replay();
        r.newRecords.clear();
        if (page->newRecords().bestTime) r.newRecords.emplace_back("best_time");
        if (page->newRecords().mostKills) r.newRecords.emplace_back("most_kills");
    }
}

// Subtracts the counts at the opening: 40 kills then and 55 now give 15 for this battle. It relies
// on tallyAtStart_ still belonging to the record passed in.
void BattleWatch::sampleKinds(BattleRecord& r) const {
    r.killsByKind.clear();
    r.hurtByKind.clear();
    const game::EnemyTally& now = game::EnemyTally::Instance();
    for (int k = 0; k < game::EnemyTally::kKinds; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (const int kills = now.kills[i] - tallyAtStart_.kills[i]; kills > 0)
            r.killsByKind[std::to_string(k)] = kills;
        const game::KindHurt& a = now.hurt[i];
        const game::KindHurt& b = tallyAtStart_.hurt[i];
        if (a.hits > b.hits) r.hurtByKind[std::to_string(k)] = {a.hits - b.hits, a.damage - b.damage};
    }
}

void BattleWatch::observe() {
    GameController* gc = GameController::Instance;
    const bool sameBattle = gc && open_ && controller_.get() == &gc->object();
    if (open_ && !sameBattle) {
        // The tally outlives the controller, so the kinds can still be counted here. The result
        // stays "Unfinished" and results_ does not grow.
        sampleKinds(battles_.back());
        open_ = false;  // the battle scene went away without a result
    }
    if (!gc) return;
    // A battle lost in its first frame (a hero without hit points) is over before it was seen
    // running; it counts all the same.
    const GameStates state = gc->gameState();
    const bool started =
        state == GameStates::Playing || state == GameStates::Succ || state == GameStates::Fail;
    // A finished battle stays in Succ or Fail for as long as its controller lives; comparing with
    // controller_ keeps it from being opened again.
    if (!open_ && !sameBattle && controller_.get() != &gc->object() && started) {
        controller_ = gc->object().ref();
        open_ = true;
        startTime_ = platform::GameTime::time();
        tallyAtStart_ = game::EnemyTally::Instance();
        battles_.emplace_back();
    }
    // The result page pays a moment after the battle ends: its figures join the battle closed.
    if (!open_ && !battles_.empty() && controller_.get() == &gc->object()) samplePayout(battles_.back());
    if (!open_) return;
    BattleRecord& r = battles_.back();
    sample(r);
    // Tested after sample, so the deciding frame is in the record. A battle first seen as lost
    // opens and closes within this one call.
    if (gc->gameState() == GameStates::Succ || gc->gameState() == GameStates::Fail) {
        r.result = gc->gameState() == GameStates::Succ ? "Success" : "Fail";
        sampleKinds(r);
        open_ = false;
        ++results_;
    }
}

// A battle cut off by the end of the run keeps the result "Unfinished" and is not counted in
// results_. A second call changes nothing.
void BattleWatch::finish() {
    if (open_) {
        sample(battles_.back());
        sampleKinds(battles_.back());
    }
    open_ = false;
}

}  // namespace app
