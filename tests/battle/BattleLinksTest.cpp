// The battle's links: the four interfaces the player, the enemies, the pickups and the HUD see
// while a controller is the scene's, what they see without one, and a recorder a test installed.
#include <functional>

#include "BattleFixture.h"
#include "battle/BattleLinks.h"
#include "battle/BattleMusic.h"
#include "core/Hittable.h"
#include "core/SoundConst.h"
#include "enemies/EnemyBattle.h"
#include "pickups/PickupBattle.h"
#include "player/PlayerBattle.h"
#include "support/GameControllerAccess.h"
#include "ui/HudBattle.h"

using game::EnemyBattle;
using game::HudBattle;
using game::PickupBattle;
using game::PlayerBattle;
using platform::Vec3;

namespace {

class BattleLinksTest : public BattleTest {};

TEST_F(BattleLinksTest, WhileTheControllerIsTheScenesTheLeavesReachItsBattle) {
    startLevel(1);
    // Added before the nearer one, so the list starts in the wrong order and the nearest-first
    // result has to come from the query.
    game::TestEnemy& far = addEnemy(Vec3{9.f, 0.f, 0.f});
    game::TestEnemy& near = addEnemy(Vec3{2.f, 0.f, 0.f});
    game::GameControllerTestAccess::hasKilledEnemysCount(*gc) = 7;
    game::GameControllerTestAccess::getCoinCount(*gc) = 3;

    EXPECT_EQ(PlayerBattle::current().battlePlayer(), player);
    // One vector serves both queries. The second must replace what the first left, or the far
    // enemy would still be in it.
    std::vector<game::Hittable*> targets;
    PlayerBattle::current().nearestEnemies(2, targets);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], &near) << "nearest first";
    EXPECT_EQ(targets[1], &far);
    EXPECT_EQ(PlayerBattle::current().gameObjGroup(), &gameObjGroup->transform());

    EXPECT_TRUE(PickupBattle::current().inBattle());
    EXPECT_EQ(PickupBattle::current().playerObject(), playerObj);
    // Around the origin the enemies stand at 2 and 9, so a range of 5 keeps the first and drops
    // the second.
    PickupBattle::current().enemiesInRange(5.f, Vec3{0.f}, targets);
    EXPECT_EQ(targets, (std::vector<game::Hittable*>{&near})) << "only the one closer than 5";

    EXPECT_TRUE(HudBattle::current().isPlaying());
    EXPECT_EQ(HudBattle::current().killCount(), 7);
    EXPECT_EQ(HudBattle::current().coinCount(), 3);
    EXPECT_EQ(HudBattle::current().levelId(), gc->nowLevelId());
    EXPECT_EQ(EnemyBattle::current().gameObjGroup(), &gameObjGroup->transform());

    // Comes last because it ends the battle that the checks above read.
    HudBattle::current().leaveBattle();
    EXPECT_EQ(gc->gameState(), game::GameStates::Fail) << "leaving ends the battle as lost";
}

TEST_F(BattleLinksTest, WithoutAControllerTheLeavesSeeNoBattle) {
    startLevel(1);
    // An enemy is put in place first, so that the empty answers below come from the missing
    // controller and not from an empty battle.
    addEnemy(Vec3{2.f, 0.f, 0.f});
    platform::SceneObject::destroy(gc->object());
    frames(1);
    ASSERT_EQ(game::GameController::Instance, nullptr);

    EXPECT_EQ(PlayerBattle::current().battlePlayer(), nullptr);
    // Starts with a null entry to prove that the query empties the vector even when there is no
    // battle; a query that simply returned would leave the entry for its caller to use.
    std::vector<game::Hittable*> targets{nullptr};
    PlayerBattle::current().nearestEnemies(3, targets);
    EXPECT_TRUE(targets.empty());
    EXPECT_FALSE(PickupBattle::current().inBattle());
    EXPECT_EQ(PickupBattle::current().playerObject(), nullptr);
    EXPECT_FALSE(HudBattle::current().inBattle());
    EXPECT_FALSE(HudBattle::current().isGameing());
    EXPECT_EQ(HudBattle::current().coinCount(), 0);
    EXPECT_FALSE(EnemyBattle::current().playerAlive());
    EXPECT_EQ(EnemyBattle::current().gameObjGroup(), nullptr);
}

// What the enemies chase is what a search for the "Player" tag would find, with a controller
// or without.
TEST_F(BattleLinksTest, TheEnemiesChaseTheObjectTaggedPlayer) {
    startLevel(1);
    platform::SceneObject& stranger = platform::SceneObject::create("Stranger");
    struct Case {
        const char* name;
        bool playerActive;
        const char* playerTag;
        const char* strangerTag;
        bool withController;
        int expected;  // 0 none, 1 the character, 2 the stranger
    };
    // Every case sets the activity, both tags and the links itself, so none depends on the one
    // before. The second case keeps the tag on an inactive character: being out of play is enough
    // to make it no target.
    const Case cases[] = {
        {"the character in play", true, "Player", "Untagged", true, 1},
        {"the character out of play", false, "Player", "Untagged", true, 0},
        {"another object carries the tag", true, "Untagged", "Player", true, 2},
        {"without a controller the tag is searched for", true, "Player", "Untagged", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerObj->setActive(c.playerActive);
        playerObj->setTag(c.playerTag);
        stranger.setTag(c.strangerTag);
        if (c.withController) {
            // The links are switched while the controller itself stays alive, so the last case
            // tests the missing link and not a destroyed battle.
            game::BattleLinks::install();
        } else {
            game::BattleLinks::uninstall();
        }
        platform::SceneObject* expected = c.expected == 1 ? playerObj : c.expected == 2 ? &stranger : nullptr;
        EXPECT_EQ(EnemyBattle::current().chaseTarget(), expected);
        // The fixed expectation above pins down the case, and this one pins down the rule: the
        // linked answer and a plain tag search must agree, even right after a tag or the activity
        // has changed.
        EXPECT_EQ(EnemyBattle::current().chaseTarget(), platform::SceneObject::findWithTag("Player"));
    }
    // The last case leaves the links uninstalled, so they are put back for the teardown.
    game::BattleLinks::install();
    playerObj->setActive(true);
}

// A recorder a test installed is not taken away when the battle's links go.
class QuietHud final : public game::NoHudBattle {
public:
    // With no battle installed the answer is false, as the end of the test below checks, so true
    // can come from this recorder alone.
    bool inBattle() override { return true; }
    int32_t killCount() override { return 42; }
};

TEST_F(BattleLinksTest, ARecorderATestInstalledStaysWhenTheBattleGoes) {
    QuietHud hud;
    HudBattle::install(&hud);
    // Takes away the battle's own links and must leave a HUD link that is someone else's.
    game::BattleLinks::uninstall();
    EXPECT_EQ(&HudBattle::current(), &hud);
    EXPECT_FALSE(PickupBattle::current().inBattle()) << "the battle's own links are gone";
    // The link holds the address of a local, so it has to be taken out before the test returns. A
    // null puts the no-battle answers back.
    HudBattle::install(nullptr);
    EXPECT_FALSE(HudBattle::current().inBattle());
}

// The HUD's pointer reads where the live enemies and the hero stand, and nothing else.
TEST_F(BattleLinksTest, TheHudSeesWhereTheLiveEnemiesAndTheHeroStand) {
    startLevel(1);
    playerObj->transform().setPosition(Vec3{1.f, 0.f, 2.f});
    addEnemy(Vec3{9.f, 0.f, 0.f});
    game::TestEnemy& dead = addEnemy(Vec3{-4.f, 0.f, 0.f});
    game::TestEnemy& hidden = addEnemy(Vec3{0.f, 0.f, 30.f});
    addEnemy(Vec3{2.f, 0.f, -5.f});
    // Marked by hand so that the enemy stays in the live list while dead; the filter has to look
    // at the state. The inactive one below is still listed in the same way.
    dead.enemyState = game::EnemyStates::Die;
    hidden.object().setActive(false);
    // A copy, so that a reordering of the live list by the reads below would show in the
    // comparison.
    const std::vector<game::EnemyBase*> before = gc->enemyScripts();

    // Writes down what it is shown, and wants no more after `wanted` enemies.
    struct Recorder final : game::EnemySight {
        std::size_t wanted = 99;
        std::vector<Vec3> seen;
        bool see(const Vec3& at) override {
            seen.push_back(at);
            // The result means "go on". With wanted at 1 the first enemy makes the size 1, 1 < 1
            // is false and the battle must stop; with 99 it goes on through the whole list.
            return seen.size() < wanted;
        }
    };
    Recorder all;
    HudBattle::current().liveEnemies(all);
    // The order is that of the list and not of distance: seen from the hero at (1, 0, 2), the
    // first enemy is about 8.2 away and the second about 7.1.
    EXPECT_EQ(all.seen, (std::vector<Vec3>{Vec3{9.f, 0.f, 0.f}, Vec3{2.f, 0.f, -5.f}}))
        << "the dead and the inactive are left out";
    Recorder one;
    one.wanted = 1;
    HudBattle::current().liveEnemies(one);
    EXPECT_EQ(one.seen, (std::vector<Vec3>{Vec3{9.f, 0.f, 0.f}}))
        << "the battle stops when no more are wanted";
    EXPECT_EQ(gc->enemyScripts(), before) << "reading leaves the battle's list as it was";
    const game::HudHero hero = HudBattle::current().hero();
    EXPECT_TRUE(hero.present);
    EXPECT_EQ(hero.position, (Vec3{1.f, 0.f, 2.f}));
}

// The boss the HUD's bar shows and the music follows, through a battle's turns: the controller
// keeps its bosses as they arrive and leave, and must never show one that is gone nor miss one
// that came back.
class BossTrackTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Two waves of grunts: no kill here wins the level.
        loadTables({"1\t11;12\t1\t1\t0\t0;0"}, {"11\t1\t1\t1;3", "12\t1\t1\t1;3"});
        // The base fixture registers the enemy kinds 1 and 2. arrive() builds the prefab name from
        // the id, so the bosses 101 and 103 need templates of their own.
        for (int id : {101, 103})
            platform::Templates::registerTemplate("Prefabs/Enemy/Enemy" + std::to_string(id),
                                                  [](platform::Transform* parent) -> platform::SceneObject& {
                                                      auto& o = platform::SceneObject::create("boss", parent);
                                                      o.addComponent<game::TestEnemy>();
                                                      return o;
                                                  });
        // Comes after the tables are loaded, so that the spawner starts on the level written
        // above.
        startLevel(1);
    }
    // An enemy of the table id joins the battle as the spawner brings one: from the pool or new,
    // into the live list, and only then configured.
    game::EnemyBase& arrive(int id, const Vec3& at) {
        const std::string name = "Enemy" + std::to_string(id);
        // The pool is asked first, which is how a killed boss can return as the very same object.
        platform::SceneObject* obj = game::GameObjectPool::Instance().GetObj(name);
        if (!obj) {
            obj = platform::Templates::instantiate("Prefabs/Enemy/" + name, &enemyGroup->transform());
            obj->setName(name);
        }
        auto* e = obj->getComponent<game::EnemyBase>();
        // At this point a new enemy has no configuration yet, and a pooled one still carries that
        // of its last life. The controller therefore cannot settle from the id at arrival whether
        // it has been given a boss; initCfg below comes later on purpose.
        gc->addEnemy(e);
        obj->transform().setPosition(at);
        e->initCfg(id, 1.f, 1.f);
        return *e;
    }
    // One turn of the battle and what must be shown right after it. No frame runs between the act
    // and the checks, so the bar and the music have to be right at once.
    struct Step {
        const char* what;
        std::function<void()> act;
        int boss;  // which of the case's enemies the bar shows afterwards (its place), -1 none
    };
    // Grows by one with every arrival and does not shrink within a case. A boss that returns from
    // the pool gets a second place, so places 0 and 1 can hold the same pointer.
    std::vector<game::EnemyBase*> cast;  // the case's enemies, by place
};

TEST_F(BossTrackTest, TheBarAndTheMusicFollowTheFirstLiveBossThroughArrivalsKillsAndReturns) {
    // The id and position are captured by value because the step runs long after this call has
    // returned.
    auto bring = [this](int id, Vec3 at) { return [this, id, at] { cast.push_back(&arrive(id, at)); }; };
    // The place is looked up when the step runs; the cast is still empty while the table of cases
    // is being built.
    auto killAt = [this](std::size_t i) { return [this, i] { kill(*cast.at(i)); }; };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        {"a boss comes, and its kill ends the boss music at once",
         {{"a grunt", bring(1, Vec3{3.f, 0.f, 0.f}), -1},
          {"the boss", bring(101, Vec3{8.f, 0.f, 0.f}), 1},
          {"the grunt dies", killAt(0), 1},
          {"the boss dies", killAt(1), -1}}},
        {"a boss killed and pooled comes back from the pool as a boss again",
         {{"the boss", bring(101, Vec3{8.f, 0.f, 0.f}), 0},
          {"it dies", killAt(0), -1},
          {"it comes back", bring(101, Vec3{5.f, 0.f, 0.f}), 1},
          {"the same object", [this] { EXPECT_EQ(cast[0], cast[1]) << "the pool gave the dead boss back"; },
           1}}},
        {"a boss that leaves without dying is gone from the bar",
         {{"the boss", bring(101, Vec3{8.f, 0.f, 0.f}), 0},
          {"back to the pool while still listed", [this] { cast[0]->RecycleEnemy(); }, -1},
          {"a second boss", bring(103, Vec3{6.f, 0.f, 0.f}), 1},
          {"the battle clears its enemies", [this] { game::GameControllerTestAccess::clearEnemy(*gc); }, -1},
          {"a boss of a new wave", bring(101, Vec3{4.f, 0.f, 0.f}), 2}}},
        {"of two bosses the bar shows the first in the live list, as a volley's sort leaves it",
         {{"a far boss", bring(101, Vec3{9.f, 0.f, 0.f}), 0},
          {"a near boss", bring(103, Vec3{2.f, 0.f, 0.f}), 0},
          {"a volley sorts the list nearest first",
           [this] {
               // Called for its side effect, and the result is dropped. Sorting the live list puts
               // the boss at 2 ahead of the one at 9, so the bar moves from place 0 to place 1
               // though nobody arrived or died.
               std::vector<game::EnemyBase*> out;
               gc->getNearestEnemys(3, out);
           },
           1},
          {"the near one dies", killAt(1), 0},
          {"a dying boss still listed counts for nothing",
           [this] { cast[0]->enemyState = game::EnemyStates::Die; }, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the enemies comes before emptying the pool, since cleared enemies go into it.
        // The other way round, a boss of the last case could be handed out again in this one. The
        // cast goes too, as its pointers belong to the old case.
        game::GameControllerTestAccess::clearEnemy(*gc);
        game::GameObjectPool::Instance().ClearAllPool();
        cast.clear();
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.what);
            step.act();
            // Looked up after the act, because the act may be what adds this enemy to the cast.
            const game::EnemyBase* expected =
                step.boss < 0 ? nullptr : cast.at(static_cast<std::size_t>(step.boss));
            const game::HudBoss bar = HudBattle::current().boss();
            EXPECT_EQ(bar.who, expected);
            if (expected) {
                EXPECT_EQ(bar.hp, expected->nowHp);
            }
            // The loop is checked together with the bar, so the two cannot disagree about whether
            // a boss is present.
            EXPECT_EQ(game::BattleMusic::loopNow(),
                      expected ? game::SoundConst::MusicBoss : game::SoundConst::MusicBattle);
        }
    }
}

}  // namespace
