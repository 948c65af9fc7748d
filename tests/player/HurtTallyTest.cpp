// What the report counts by enemy kind, through the live link between the enemies and the battle
// controller: the hits and hit points the hero really lost (after shield and immunity), and kills
// the controller counted.
#include "battle/BattleLinks.h"
#include "battle/GameController.h"
#include "data/ConfigRecords.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyBattle.h"
#include "enemies/EnemyTally.h"
#include "player/PlayerFixture.h"
#include "support/GameControllerAccess.h"

namespace playertest {
namespace {

using platform::SceneObject;

// Each test takes a copy of the process-wide EnemyTally, sends damage or a death through
// game::EnemyBattle::current(), and judges the difference, so counts from earlier don't matter.
// SetUp has to set GameController::Instance, install the link and hand the controller its player
// before an enemy call can reach the hero. The hurt test reads its differences through hitsOf and
// damageOf, which subtract before_; the kill test keeps a copy of its own.
class HurtTallyTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        SceneObject& holder = SceneObject::create("GameController");
        // Switched off before the controller is added, so the component joins an inactive object
        // and the test sets the fields it needs by hand.
        holder.setActive(false);
        controller_ = &holder.addComponent<game::GameController>();
        game::GameController::Instance = controller_;
        controller_->gameObjGroup = &SceneObject::create("GameObjGroup").transform();
        game::BattleLinks::install();  // the live link to the controller
        player_ = &makePlayer();
        controller_->playerScript = player_;
        before_ = game::EnemyTally::Instance();
    }
    void TearDown() override {
        // The static pointer and the link are dropped before the base class resets the singletons,
        // so neither outlives the scene that holds the controller.
        game::GameController::Instance = nullptr;
        game::BattleLinks::uninstall();
        PlayerTest::TearDown();
    }
    // The kind indexes the array directly with no range check, so callers must pass one that
    // exists.
    int hitsOf(int kind) const {
        return game::EnemyTally::Instance().hurt[static_cast<std::size_t>(kind)].hits -
               before_.hurt[static_cast<std::size_t>(kind)].hits;
    }
    double damageOf(int kind) const {
        return game::EnemyTally::Instance().hurt[static_cast<std::size_t>(kind)].damage -
               before_.hurt[static_cast<std::size_t>(kind)].damage;
    }

    game::GameController* controller_ = nullptr;
    game::PlayerBase* player_ = nullptr;
    game::EnemyTally before_;
};

struct HurtCase {
    const char* what;
    // Zero means that addHudun is not called for the row.
    float shield;
    bool immune;
    float damage;
    int hits;
    // Hit points expected to go: a shield of 4 against 10 damage leaves 6. When the shield takes
    // the whole blow, even the hit is not counted.
    double lost;
};

TEST_F(HurtTallyTest, OnlyWhatTheHeroReallyLostCountsForTheKindThatHurt) {
    const HurtCase cases[] = {
        {"a plain hit", 0.f, false, 10.f, 1, 10.0},
        {"the shield takes part", 4.f, false, 10.f, 1, 6.0},
        {"the shield takes all", 12.f, false, 10.f, 0, 0.0},
        {"immune", 0.f, true, 10.f, 0, 0.0},
        {"a killing blow counts what was left", 0.f, false, 150.f, 1, 100.0},
    };
    for (const HurtCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to 100 hit points for each row. Without it the first two rows would leave 84, and
        // the killing blow could not take the 100 it expects.
        player_->initPlayer();
        if (c.shield > 0.f) player_->addHudun(c.shield);
        player_->isImmune = c.immune;
        // Copied after the shield and immunity are set, so the difference holds only what
        // hitPlayer adds.
        before_ = game::EnemyTally::Instance();
        game::EnemyBattle::current().hitPlayer(c.damage, game::SkillEffectType::Empty, 5);
        EXPECT_EQ(hitsOf(5), c.hits);
        EXPECT_NEAR(damageOf(5), c.lost, 1e-4);
        EXPECT_EQ(hitsOf(3), 0) << "nothing for another kind";
        player_->isImmune = false;
    }
}

TEST_F(HurtTallyTest, AKillCountsForItsKindWhenTheControllerCountsIt) {
    data::EnemyConfigCfg row;
    row.ID = 103;
    SceneObject& o = SceneObject::create("Enemy103");
    o.setActive(false);
    auto& boss = o.addComponent<game::EnemyBase>();
    // The enemy keeps a pointer to the local row, which has to live through both handleEnemyDie
    // calls.
    boss.enemyCfg = &row;
    // Put into the live list by hand, since an enemy outside it is not counted, as the second call
    // shows.
    game::GameControllerTestAccess::enemyScripts(*controller_).push_back(&boss);
    const game::EnemyTally start = game::EnemyTally::Instance();

    game::EnemyBattle::current().handleEnemyDie(boss);
    EXPECT_EQ(game::EnemyTally::Instance().kills[3] - start.kills[3], 1) << "a boss counts with its kind";
    // Not (or no longer) in the live list: the controller does not count it, nor does the report.
    game::EnemyBattle::current().handleEnemyDie(boss);
    EXPECT_EQ(game::EnemyTally::Instance().kills[3] - start.kills[3], 1);
}

}  // namespace
}  // namespace playertest
