// The elephant: it walks up to the player, then hunts the gems on the ground and eats them with
// its bite; it never hurts the player and is never brought back when it falls behind.
#include <string>

#include "content/enemies/EnemiesContent.h"
#include "core/Consts.h"
#include "enemies/Enemy6.h"
#include "enemies/EnemyFixture.h"
#include "pickups/Exp.h"
#include "platform/scene/Resources.h"

namespace enemytest {
namespace {

using game::EnemyStates;
using game::ExpStates;

class ElephantTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        loadEnemyRows({EnemyRow{
            .id = 6, .hp = 60.f, .damage = 1.f, .attackCd = 1.5f, .attackRange = 1.2f, .damageRange = 1.2f}});
    }

    game::Enemy6& elephantAt(const Vec3& pos, bool withAnimator = false) {
        return spawn<game::Enemy6>(pos, 6, 1.f, 1.f, withAnimator);
    }

    // Creating a gem does not offer it to the elephant; the test must also put its address in
    // battle.nearExps.
    static game::Exp& gemAt(const Vec3& pos) {
        platform::SceneObject& o = platform::SceneObject::create("EXP");
        o.transform().setPosition(pos);
        return o.addComponent<game::Exp>();
    }

    void step(game::Enemy6& e, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves first, so doUpdate() compares its timers with the new frame's time.
            frame();
            e.doUpdate();
        }
    }
};

struct AppearanceCase {
    const char* name;
    float distance;  // from the player
    bool appears;
};
// Listings and failure traces name the row.
void PrintTo(const AppearanceCase& c, std::ostream* os) {
    *os << c.name;
}

class ElephantAppearance : public ElephantTest, public ::testing::WithParamInterface<AppearanceCase> {};

TEST_P(ElephantAppearance, TheHuntStartsOnTheFirstFrameWithinEightUnitsOfThePlayer) {
    const AppearanceCase& c = GetParam();
    auto& gem = gemAt(Vec3{3.f, 0.f, 3.f});
    battle.nearExps = {&gem};
    auto& e = elephantAt(Vec3{0.f, 0.f, c.distance});
    e.doUpdate();
    EXPECT_EQ(e.hasAppearance, c.appears);
    if (c.appears) {
        ASSERT_EQ(battle.nearExpAsks.size(), 1u);
        // The search is centred on the elephant, at z = 7.99 in this row, not on the player at the
        // origin.
        EXPECT_LT(glm::length(battle.nearExpAsks[0] - Vec3{0.f, 0.f, c.distance}), 1e-4f)
            << "a gem near the elephant itself";
        // The gem and both target fields must change together; a field left behind would still
        // point at the player.
        EXPECT_EQ(e.targetExp, &gem);
        EXPECT_EQ(e.targetTransform, &gem.object());
        EXPECT_EQ(e.targetAnimTransform, &gem.object());
    } else {
        // Before the hunt starts no gem is even asked for, although one is on offer.
        EXPECT_TRUE(battle.nearExpAsks.empty());
        EXPECT_EQ(e.targetTransform, player);
        EXPECT_LT(glm::length(e.navigation->destination() - Vec3{0.f}), 1e-4f) << "walks to the player";
    }
}

INSTANTIATE_TEST_SUITE_P(Elephant, ElephantAppearance,
                         ::testing::Values(AppearanceCase{"JustInside", 7.99f, true},
                                           AppearanceCase{"ExactlyEightIsOutside", 8.f, false},
                                           AppearanceCase{"FarAway", 20.f, false}),
                         [](const ::testing::TestParamInfo<AppearanceCase>& row) {
                             return std::string(row.param.name);
                         });

struct BiteCase {
    const char* name;
    ExpStates gemStateAtBite;
    bool eaten;
};
void PrintTo(const BiteCase& c, std::ostream* os) {
    *os << c.name;
}

class ElephantBite : public ElephantTest, public ::testing::WithParamInterface<BiteCase> {};

TEST_P(ElephantBite, TheBiteEatsAGemStillOnTheGroundAndPicksTheNext) {
    const BiteCase& c = GetParam();
    auto& first = gemAt(Vec3{1.f, 0.f, 1.f});
    auto& second = gemAt(Vec3{4.f, 0.f, 1.f});
    // The first gem is both nearer, at 1 unit against 4, and earlier in the list, so the initial
    // choice is certain.
    battle.nearExps = {&first, &second};
    auto& e = elephantAt(Vec3{0.f, 0.f, 1.f});
    e.doUpdate();
    ASSERT_EQ(e.targetExp, &first);
    // Changed only after the gem has become the target, as when the player catches it while the
    // elephant is on its way. The bite must check the state again at that moment.
    first.state = c.gemStateAtBite;
    e.attackMakeDamage();
    if (c.eaten) {
        ASSERT_EQ(battle.lostExps.size(), 1u);
        EXPECT_EQ(battle.lostExps[0], &first);
    } else {
        EXPECT_TRUE(battle.lostExps.empty()) << "a gem flying to the player is not taken from it";
    }
    // The next target is chosen whether or not the bite ate anything, and the new choice starts
    // another wait of 0.3 s.
    EXPECT_EQ(e.targetExp, &second);
    EXPECT_FLOAT_EQ(e.lastCanChangeTargetTimer, platform::GameTime::time() + 0.3f);
    EXPECT_TRUE(battle.hits.empty());
}

INSTANTIATE_TEST_SUITE_P(Elephant, ElephantBite,
                         ::testing::Values(BiteCase{"GemOnTheGround", ExpStates::CanCollect, true},
                                           BiteCase{"GemFlyingToThePlayer", ExpStates::Pool, false}),
                         [](const ::testing::TestParamInfo<BiteCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(ElephantTest, AGemTakenByThePlayerIsReplacedAtMostThreeTenthsOfASecondLater) {
    auto& first = gemAt(Vec3{2.f, 0.f, 2.f});
    auto& second = gemAt(Vec3{-3.f, 0.f, 2.f});
    battle.nearExps = {&first, &second};
    auto& e = elephantAt(Vec3{0.f, 0.f, 3.f});
    e.doUpdate();
    ASSERT_EQ(e.targetExp, &first);
    // The retry wait was just set by nobody: make the first change wait a full 0.3 s.
    e.lastCanChangeTargetTimer = platform::GameTime::time() + 0.3f;
    first.state = ExpStates::Pool;  // caught by the player's pick-up sphere
    // Read on the same frame in which the wait was set, so the elapsed time can be compared
    // directly with 0.3. The upper limit leaves about three frames for the first update after the
    // wait.
    const float start = platform::GameTime::time();
    float changedAt = -1.f;
    // If the target never changes, the loop ends after a second with changedAt still negative, and
    // the assertion below fails.
    while (platform::GameTime::time() - start < 1.f && changedAt < 0.f) {
        step(e);
        if (e.targetExp == &second) changedAt = platform::GameTime::time() - start;
    }
    ASSERT_GT(changedAt, 0.f);
    EXPECT_GT(changedAt, 0.3f - 1e-4f);
    EXPECT_LT(changedAt, 0.3f + 0.05f);
}

TEST_F(ElephantTest, WithoutGemsItKeepsItsTargetAndRetriesEveryThreeTenthsOfASecond) {
    auto& e = elephantAt(Vec3{0.f, 0.f, 3.f});
    e.doUpdate();
    ASSERT_TRUE(e.hasAppearance);
    EXPECT_EQ(e.targetTransform, player) << "no gem: the target stays";
    // The first search has already happened, so it is subtracted. One second holds 1 / 0.3 = 3.3
    // waits, which gives three or four retries depending on where they fall.
    const std::size_t asks = battle.nearExpAsks.size();
    step(e, 60);  // one second
    const std::size_t retries = battle.nearExpAsks.size() - asks;
    EXPECT_GE(retries, 3u);
    EXPECT_LE(retries, 4u);
}

// Far from the player (beyond the distance at which others are brought back, which it never
// is), the elephant hunted the last gem of the battle: once that gem has left the ground and no
// other lies there, it walks back to the player, so that the battle can be finished.
struct LastGemCase {
    const char* name;
    bool eatenByTheBite;  // else picked up by the player
    bool goneFromTheGround;
    bool backToThePlayer;
};
void PrintTo(const LastGemCase& c, std::ostream* os) {
    *os << c.name;
}

class ElephantLastGem : public ElephantTest, public ::testing::WithParamInterface<LastGemCase> {};

TEST_P(ElephantLastGem, AGemNoLongerInPlayGivesWayToThePlayer) {
    const LastGemCase& c = GetParam();
    auto& gem = gemAt(Vec3{30.f, 0.f, 2.f});
    battle.nearExps = {&gem};
    auto& e = elephantAt(Vec3{28.f, 0.f, 0.f});
    e.hasAppearance = true;  // it met the player earlier and went hunting
    e.daxiangChangeTarget();
    ASSERT_EQ(e.targetTransform, &gem.object());
    if (c.goneFromTheGround) gem.state = ExpStates::Pool;
    if (c.eatenByTheBite) {
        gem.state = ExpStates::CanCollect;
        e.attackMakeDamage();  // eats it and looks for the next: there is none
        ASSERT_EQ(battle.lostExps.size(), 1u);
        gem.state = ExpStates::Pool;  // the battle takes it back into the pool
        e.lastCanChangeTargetTimer = 0.f;
    }
    step(e, 30);  // half a second: the search is retried, the destination refreshed
    if (!c.backToThePlayer) {
        EXPECT_EQ(e.targetTransform, &gem.object()) << "a gem still on the ground stays hunted";
        return;
    }
    EXPECT_EQ(e.targetExp, nullptr);
    EXPECT_EQ(e.targetTransform, player);
    EXPECT_EQ(e.targetAnimTransform, role);
    EXPECT_LT(glm::length(e.navigation->destination() - player->transform().position()), 1e-3f);
    const float before = glm::length(e.transform().position() - player->transform().position());
    step(e, 120);
    const float after = glm::length(e.transform().position() - player->transform().position());
    EXPECT_LT(after, before - 2.f) << "it walks back to the player";
    // A gem on the ground again: the hunt goes on.
    auto& fresh = gemAt(Vec3{10.f, 0.f, 0.f});
    battle.nearExps.push_back(&fresh);
    step(e, 30);
    EXPECT_EQ(e.targetTransform, &fresh.object());
}

INSTANTIATE_TEST_SUITE_P(Elephant, ElephantLastGem,
                         ::testing::Values(LastGemCase{"EatenByItsBite", true, true, true},
                                           LastGemCase{"PickedUpByThePlayer", false, true, true},
                                           LastGemCase{"StillOnTheGround", false, false, false}),
                         [](const ::testing::TestParamInfo<LastGemCase>& row) {
                             return std::string(row.param.name);
                         });

// Whatever happens near the player, the elephant's bites never hurt: a whole fight with the
// clips, gems or none, the player standing next to it.
TEST_F(ElephantTest, ItNeverHurtsThePlayerAndIsNeverBroughtBack) {
    platform::Animator::install();
    content::registerEnemiesContent();
    platform::SceneObject* obj =
        platform::Templates::instantiate(std::string(game::PathConst::EnemyPathBase) + "6");
    auto* e = obj->getComponent<game::Enemy6>();
    ASSERT_NE(e, nullptr);
    e->navigation->warp(Vec3{0.f, 0.f, 1.f});
    e->initCfg(6, 1.f, 1.f);
    int attacks = 0;
    EnemyStates last = e->enemyState;
    for (int i = 0; i < 300; ++i) {  // five seconds
        frame();
        e->doUpdate();
        if (e->enemyState == EnemyStates::Attack && last != EnemyStates::Attack) ++attacks;
        last = e->enemyState;
    }
    EXPECT_GE(attacks, 2) << "it bites the air next to the player";
    EXPECT_TRUE(battle.hits.empty());

    // Far behind the player: no bring-back.
    player->transform().setPosition(Vec3{0.f, 0.f, -40.f});
    const Vec3 before = e->transform().position();
    e->judgeResetPos(1600.f);
    e->doUpdate();
    EXPECT_LT(glm::length(e->transform().position() - before), 0.5f);
    platform::Templates::clearRegistry();
}

TEST_F(ElephantTest, AReusedElephantForgetsItsGemAndOnlyDieStopsItsStep) {
    auto& gem = gemAt(Vec3{2.f, 0.f, 2.f});
    battle.nearExps = {&gem};
    auto& e = elephantAt(Vec3{0.f, 0.f, 3.f});
    e.doUpdate();
    ASSERT_EQ(e.targetTransform, &gem.object());
    // A second initCfg() on the same object stands for reuse from the pool: the hunt must start
    // afresh, with both targets back on the player's side.
    e.initCfg(6, 1.f, 1.f);
    EXPECT_FALSE(e.hasAppearance);
    EXPECT_EQ(e.targetTransform, player);
    EXPECT_EQ(e.targetAnimTransform, role);

    // Stunned, it counts down like any enemy.
    e.lastDizzTimer = 0.5f;
    // The elephant is 3 units from the player, within the 8 that start the hunt, so only the stun
    // can keep hasAppearance false.
    step(e);
    EXPECT_LT(e.lastDizzTimer, 0.5f);
    EXPECT_FALSE(e.hasAppearance) << "no decision while stunned";

    // In Pool (recycled alive by the controller) its step still runs; in Die it does not.
    e.lastDizzTimer = -1.f;
    e.enemyState = EnemyStates::Pool;
    e.doUpdate();
    EXPECT_TRUE(e.hasAppearance);
    // Cleared by hand, since the step in Pool has just set it; otherwise the check after Die would
    // see the old value.
    e.hasAppearance = false;
    e.enemyState = EnemyStates::Die;
    e.doUpdate();
    EXPECT_FALSE(e.hasAppearance);
}

}  // namespace
}  // namespace enemytest
