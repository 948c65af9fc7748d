#pragma once
// The one object of the battle scene that owns a battle: it starts the saved chapter, holds the
// battle state, and is the only per-frame driver of battle logic. Each frame of a running battle
// it advances, in this order: the ground, the player, the wave spawner, every live enemy. Each
// fixed step it moves the player. It keeps the lists of live enemies, gems and coins on the
// ground, answers the targeting queries, handles kills and ends the battle.
//
// The battle's own parts reach it through GameController::Instance (null outside a battle); the
// player, the enemies, the pickups and the HUD only through the interfaces it installs for them
// (battle/BattleLinks.h).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/GameStates.h"
#include "core/BattleCheckpoint.h"
#include "core/SkillTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {
class Transform;
}

namespace data {
struct ChapterRuleCfg;
}

namespace game {

class PlayerBase;
class GroundController;
class GameUIController;
class GamePropsController;
class EnemyCreateController;
class EnemyBase;
class Exp;
class Coin;
class GameEventArgs;
enum class PropsType : int32_t;

// What made a battle differ, as the report counts it.
struct VarietyStats {
    int elites = 0;
    int chests = 0;                             // chests opened
    std::array<int, kPowerUpKinds> powerUps{};  // taken, by kind in kPowerUpSkillIds order
    int rerolls = 0;
    int skips = 0;
    int freeUpgrades = 0;          // upgrades chests gave (on the panel or at once)
    float bossAloneSeconds = 0.f;  // the longest stretch with a boss the only enemy alive
};

// The parts of the battle scene that the controller drives and the parents it puts things
// under: the "BattleScene" builder (or a test's world) wires them in before the controller
// starts; the controller only reads them.
struct BattleSceneRefs {
    PlayerBase* playerScript = nullptr;
    GroundController* groundController = nullptr;
    platform::Transform* enemyGroup = nullptr;      // parent of every spawned enemy
    platform::Transform* gameObjGroup = nullptr;    // parent of gems, coins, floating texts, effects
    platform::Transform* gamePropsGroup = nullptr;  // parent of battle props
    GameUIController* uiController = nullptr;
    GamePropsController* gamePropsController = nullptr;
    EnemyCreateController* enemyCreateController = nullptr;
    // Template path of the experience gem, copied when the gem pool is empty.
    std::string expPrefab = "Prefabs/Common/ExpPrefab";
    // A chapter to play instead of the saved one ("play again"), from the scene's load argument
    // StringConst::ReplayLevelArg; 0 for none. Only a chapter already opened is played.
    int replayLv = 0;
    // Set by the scene: endless mode (waves of EndlessCfg until the hero falls), with the last
    // chapter's rules and props.
    bool endless = false;
    // From the scene's load argument StringConst::ResumeBattleArg: go on from the saved battle
    // checkpoint (core/BattleCheckpoint.h), when there is one of a chapter already opened.
    bool resumeBattle = false;
};

// The controller: its scene wiring (BattleSceneRefs) is public, its battle state private behind
// read accessors.
class GameController : public platform::Component, public BattleSceneRefs {
public:
    // The single live controller; set when it is created, cleared when it is destroyed.
    static inline GameController* Instance = nullptr;

    static constexpr float lvTotalTime = 60.f;

    // Battle state, read by the battle's links, the report and the bot; only the controller
    // changes it.
    GameStates gameState() const { return gameState_; }
    int32_t nowLevelId() const { return nowLevelId_; }
    // Only grows; never reset within a battle.
    int32_t hasKilledEnemysCount() const { return hasKilledEnemysCount_; }
    // Live enemies; the spawner appends (addEnemy), a kill removes, a multi-target query sorts in
    // place.
    const std::vector<EnemyBase*>& enemyScripts() const { return enemyScripts_; }
    // Gems and coins on the ground.
    const std::vector<Exp*>& expScripts() const { return expScripts_; }
    const std::vector<Coin*>& coinScripts() const { return coinScripts_; }
    // Battle experience: the value of every gem collected in this battle.
    int32_t playerExp() const { return playerExp_; }
    // Gems collected in this battle.
    int32_t getExpCount() const { return getExpCount_; }
    // Coins picked up in this battle; the result page pays them into the save.
    int32_t getCoinCount() const { return getCoinCount_; }
    // Kills of this battle by enemy kind (table id % 100), kinds with none left out.
    std::vector<std::pair<int32_t, int32_t>> killsByKind() const;
    // The upgrade pool of attribute skill ids; rebuilt at every level start.
    const std::vector<int32_t>& canUseAttriSkillIds() const { return canUseAttriSkillIds_; }
    // The upgrades the level-ups gave in this battle, in order: the choices taken and the
    // fixed grants.
    const std::vector<SkillLvUpInfo>& takenSkills() const { return takenSkills_; }
    // Game time at which this battle started (the HUD's timer).
    float battleStartTime() const { return battleStartTime_; }
    // An enemy made for this battle (by the spawner) joins the live list, last.
    void addEnemy(EnemyBase* enemy) {
        enemyScripts_.push_back(enemy);
        arrivals_.push_back(enemy);
    }
    // The first live boss of the live list (a boss whose state is neither Die nor Pool), or
    // nullptr: what the boss bar shows and the music follows. Kept from the arrivals and the
    // kills, so asking every frame costs nothing like a look through the whole crowd.
    EnemyBase* liveBoss();

    bool isGameing() const;
    // HUD into battle mode, then the saved chapter (or the replayed one) starts.
    void onClickStartGameBtn();
    // The only way a battle ends: the first Succ or Fail of a running battle runs the game-over
    // sequence; any other request only stores the state.
    void setGameState(GameStates state);
    void addHp(float hp);
    void showBossTip();
    // The HUD's line across the screen with common text textId.
    void showBattleTip(int textId);
    void showHome();

    // Level-up choices.
    // A gem of value expCount reached the player: off the ground, into the power meter, and its
    // value into the battle experience, which the level bar counts up to the level reached.
    void AddExp(int expCount, Exp* exp);
    // The battle level that playerExp reaches (design table BattleLvCfg).
    int32_t battleLv() const;
    // The choice panel's answer: applies the choice through the skill controller, then offers
    // the next level's choice or lets the battle go on.
    void chooseSkill(const SkillLvUpInfo& choice);
    // A choice panel is up and the battle waits for it.
    bool isChoosingSkill() const { return choosing_; }
    // Three choices: up to two different attribute skills from the pool, the rest coin choices.
    std::vector<SkillLvUpInfo> getNewSkillsIdToChoose();
    // The end of the level bar's count-up. With the setting "choose upgrades" (and a choice panel
    // in the HUD) the battle pauses and the panel offers a draw for every level gained; otherwise,
    // or when the pool is empty, the level-up grant: attribute skill 2 on an odd shown level, 1 on
    // an even one.
    void upLv();
    // Follow-up of an applied choice (called by the skill controller).
    void uplvSkillHandle(SkillType type, int id);

    // Runs that differ: power-ups, elites and their chests, the panel's reroll and skip, the
    // boss's second phase (battle/GameControllerVariety.cpp).
    // The chapter's rules (ChapterRuleCfg), or nullptr when the table has no row for it.
    const data::ChapterRuleCfg* chapterRules() const { return rules_; }
    const VarietyStats& variety() const { return variety_; }
    // Endless mode's run ended with a new best (EndlessRecord).
    bool endlessNewBest() const { return endlessNewBest_; }
    // The character took a power-up of kind (Multi to Attack).
    void takePowerUp(PropsType kind);
    // A chest opened at pos: a power-up there (ChestPowerUpRate), else a free upgrade choice.
    void openChest(const platform::Vec3& pos);
    // One upgrade choice outside the level-ups: the panel when choices are on, else the first
    // attribute skill of a draw (or a coin choice), given at once.
    void offerFreeChoice();
    // The spawner made enemy (configured): it becomes an elite when one is due (or at once with
    // now, for a showcase).
    void considerElite(EnemyBase* enemy, bool now = false);
    // Game time at which the next elite is due.
    float nextEliteTime() const { return nextEliteTime_; }
    // Rerolls and skips left in this battle.
    int rerollsLeft() const;
    int skipsLeft() const;
    // The panel's reroll: a new draw for the same level-up; false when none is left or no
    // panel is up.
    bool rerollChoices();
    // The panel's skip: no upgrade, the chapter's SkipCoins instead; false when none is left or
    // no panel is up.
    bool skipChoice();
    // Elites alive, in the order they came.
    const std::vector<EnemyBase*>& elites() const { return elites_; }
    // The boss's second phase has begun (it reached half its hit points).
    bool bossPhased(const EnemyBase* boss) const;

    // Targeting queries. Distances are 3-D; ranges are strict (inside means closer than).
    // The nearest live enemy to the player; the earlier one wins a tie.
    EnemyBase* getNearestEnemy();
    // ("Enemys": enemies, so spelt in the design.) Count 1: the nearest live enemy. Otherwise
    // sorts enemyScripts in place by distance to the player and returns its first count entries
    // (dying ones included).
    std::vector<EnemyBase*> getNearestEnemys(int count);
    // The same into out (cleared first), for callers that keep a reserved list.
    void getNearestEnemys(int count, std::vector<EnemyBase*>& out);
    std::vector<EnemyBase*> getEnemysInRange(float range);
    std::vector<EnemyBase*> getEnemysByRangeAndPos(float range, const platform::Vec3& pos);
    void getEnemysByRangeAndPos(float range, const platform::Vec3& pos, std::vector<EnemyBase*>& out);
    Exp* getNearExp(const platform::Vec3& pos);
    // A random gem within 10 units of pos, else the nearest gem anywhere.
    Exp* getPlayerNearExp(const platform::Vec3& pos);
    void loseExp(Exp* exp);

    // A battle cut short (battle/GameControllerCheckpoint.cpp). The spawner's wave number
    // wave (from 1) starts: the battle as it stands is saved as the checkpoint to go on from.
    void onWaveStarted(int32_t wave);

    // Drops and kills.
    void CreateCoin(const platform::Vec3& pos, int coinCount);
    void AddCoin(int count, Coin* coin);
    void handleEnemyDie(EnemyBase* enemy);

protected:
    void onCreated() override;
    void onStart() override;
    void onFrame() override;
    void onFixedStep() override;
    void onDestroyed() override;

private:
    friend struct GameControllerTestAccess;

    // The battle's state (see the accessors above).
    GameStates gameState_ = GameStates::Home;
    int32_t nowLevelId_ = 1;
    int32_t hasKilledEnemysCount_ = 0;
    std::vector<EnemyBase*> enemyScripts_;
    std::vector<Exp*> expScripts_;
    std::vector<Coin*> coinScripts_;
    int32_t playerExp_ = 0;
    int32_t getExpCount_ = 0;
    int32_t getCoinCount_ = 0;
    std::vector<int> killsAtStart_;  // the kill tally by kind when the battle started
    std::vector<int32_t> canUseAttriSkillIds_;
    std::vector<SkillLvUpInfo> takenSkills_;
    // Every boss in the live list (the live ones among them, and perhaps some dying or pooled),
    // and the enemies added since the bosses were last sorted out: an arrival is configured
    // (its table row set) only after it joins the list.
    std::vector<EnemyBase*> bosses_;
    std::vector<EnemyBase*> arrivals_;
    // The live list was changed from outside (a test's hands): the bosses are looked for afresh.
    bool bossesStale_ = false;
    float battleStartTime_ = 0.f;
    // The spawner's level-time gate: 60 from level start, never counted down.
    float lvLastTime_ = 99999.f;

    void initLv(int lv);
    // Set before initLv to go on from a checkpoint instead of the first wave.
    std::optional<BattleCheckpoint> resumeFrom_;
    void restoreCheckpoint(const BattleCheckpoint& checkpoint);
    void clearEnemy();
    void sortOutBosses();
    void forgetBoss(EnemyBase* enemy);
    void ShowDamageText(void* sender, GameEventArgs& args);
    void OnGamePause(void* sender, GameEventArgs& args);
    void OnGameResume(void* sender, GameEventArgs& args);
    void intSkillIdPool(int lv);
    bool handleIsMaxLv(SkillType type, int id);
    void grantLevelUp(int shownLv);
    bool offerSkillChoice();
    void endSkillChoice();
    void CreateEnemyExp(const platform::Vec3& pos);
    void showEnemyDieParticle(const std::vector<float>& color, const platform::Vec3& pos);

    platform::Vec3 playerPosition() const;
    float sqrDistanceToPlayer(const EnemyBase& enemy) const;

    // Scratch of the multi-target sort, kept so that a volley does not allocate.
    std::vector<std::pair<float, uint32_t>> sortKeys_;
    std::vector<EnemyBase*> sortScratch_;

    // Runs that differ (see the public part).
    const data::ChapterRuleCfg* rules_ = nullptr;
    bool endlessNewBest_ = false;
    VarietyStats variety_;
    float nextEliteTime_ = 0.f;
    int rerollsUsed_ = 0;
    int skipsUsed_ = 0;
    bool freeChoice_ = false;  // the panel is up for a chest's free choice
    std::vector<EnemyBase*> elites_;
    std::vector<const EnemyBase*> phasedBosses_;
    float aloneSince_ = -1.f;  // game time the boss became the only enemy alive; -1 not alone
    float lonelyCallAt_ = -1.f;
    void initVariety();
    void varietyStep();
    void enemyGone(EnemyBase* enemy);
    void bossPhaseStep(EnemyBase& boss);
    void summonRing(EnemyBase& boss, int count);
    void showChoicePanel(const std::vector<SkillLvUpInfo>& choices);

    // A second controller destroys itself at creation and then does nothing at all.
    bool duplicate_ = false;
    bool registered_ = false;
    // Levels whose upgrade has been given or offered, and choices still owed to the player.
    int32_t grantedLv_ = 1;
    int32_t pendingChoices_ = 0;
    bool choosing_ = false;
};

}  // namespace game
