// Death: the coin roll, agent and volume off, the report to the battle, back to the pool; and
// the kinds that only vary the base.
#include <set>
#include <string>

#include "enemies/EnemyFixture.h"

namespace enemytest {
namespace {

using game::EnemyStates;
using game::SkillEffectType;

TEST_F(EnemyTest, DeathRollsTheCoinThenSwitchesOffThenReportsThenRecycles) {
    // A rate of 1 makes the drop certain. The blow below equals the 10 hp exactly, so reaching
    // zero is enough to die.
    loadEnemyRows({EnemyRow{.id = 1, .hp = 10.f, .coinRate = 1.f, .coinRange = "2;4"}});
    auto& e = spawn(Vec3{5.f, 0.f, -3.f});
    const Vec3 deathPos = e.transform().position();

    e.beAttacked(10.f, SkillEffectType::Empty);

    // Compares the whole list, so an extra call or a swapped order fails as well.
    ASSERT_EQ(battle.calls, (std::vector<std::string>{"CreateCoin", "handleEnemyDie"}));
    EXPECT_LT(glm::length(battle.coinPositions[0] - deathPos), 1e-5f);
    ASSERT_EQ(battle.deaths.size(), 1u);
    // The battle's record was taken while it handled the report. The enemy itself can't be asked
    // afterwards: it is recycled before beAttacked() returns, and its active flag and position
    // have changed by then.
    const auto& d = battle.deaths[0];
    EXPECT_EQ(d.enemy, &e);
    EXPECT_FALSE(d.agentEnabled);
    EXPECT_FALSE(d.colliderEnabled);
    EXPECT_TRUE(d.objectActive) << "the battle sees the enemy still in the scene";
    EXPECT_LT(glm::length(d.position - deathPos), 1e-5f) << "still at its death position";
    EXPECT_EQ(d.state, EnemyStates::Die);
    EXPECT_EQ(d.coinsBefore, 1) << "the coin is made before the report";

    // Recycled within the same call.
    EXPECT_FALSE(e.object().activeSelf());
    // Recycling puts the enemy back at the origin, away from where it died at (5, 0, -3).
    EXPECT_LT(glm::length(e.transform().position()), 1e-5f);
    EXPECT_EQ(e.enemyState, EnemyStates::Die) << "a killed enemy rests in the pool as Die";
    EXPECT_FALSE(e.navigation->enabled());
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount("Enemy1"), 1);
}

// Calls RecycleEnemy() directly, with no blow first. It ends in the same place as a death,
// inactive, at the origin and in the pool, but with another resting state and no call to the
// battle.
TEST_F(EnemyTest, AnEnemyClearedAliveRestsAsPoolWithoutAReport) {
    auto& e = spawn(Vec3{5.f, 0.f, 0.f});
    e.RecycleEnemy();
    EXPECT_EQ(e.enemyState, EnemyStates::Pool);
    EXPECT_TRUE(battle.calls.empty());
    EXPECT_FALSE(e.object().activeSelf());
    EXPECT_LT(glm::length(e.transform().position()), 1e-5f);
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount("Enemy1"), 1);
}

// One row of the coin table. An empty allowed set means that no coin may ever be made.
struct CoinCase {
    const char* name;
    float coinRate;
    const char* coinRange;
    std::set<int> allowed;  // every count seen must be one of these; all must be seen
};
// Listings and failure traces name the row.
void PrintTo(const CoinCase& c, std::ostream* os) {
    *os << c.name;
}

class CoinDrop : public EnemyTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinDrop, EachKillDropsAtMostOneCoinOfACountInTheRange) {
    const CoinCase& c = GetParam();
    loadEnemyRows({EnemyRow{.id = 1, .hp = 1.f, .coinRate = c.coinRate, .coinRange = c.coinRange}});
    game::EnemyBase* e = &spawn(Vec3{5.f, 0.f, 0.f});
    // Enough rolls that a count within the range is very unlikely to be missed, which the
    // comparison of whole sets below depends on.
    constexpr int kKills = 200;
    for (int i = 0; i < kKills; ++i) {
        // Damage 5 against 1 hp kills every time, and the enemy is back in the pool when the call
        // returns, so GetObj can hand it out at once.
        e->beAttacked(5.f, SkillEffectType::Empty);
        // The spawner's reuse: from the pool, configured again.
        platform::SceneObject* again = game::GameObjectPool::Instance().GetObj("Enemy1");
        ASSERT_NE(again, nullptr);
        e = again->getComponent<game::EnemyBase>();
        e->navigation->warp(Vec3{5.f, 0.f, 0.f});
        e->initCfg(1, 1.f, 1.f);
        // Without a return to Move the next blow would fall on a dead enemy and the count of
        // deaths would come up short.
        ASSERT_EQ(e->enemyState, EnemyStates::Move);
    }
    EXPECT_EQ(battle.deaths.size(), static_cast<size_t>(kKills));
    std::set<int> seen(battle.coinCounts.begin(), battle.coinCounts.end());
    if (c.allowed.empty()) {
        EXPECT_TRUE(battle.coinCounts.empty());
    } else {
        EXPECT_EQ(battle.coinCounts.size(), static_cast<size_t>(kKills)) << "rate 1 always drops";
        EXPECT_EQ(seen, c.allowed);
    }
}

// The range reads as lower bound, then excluded upper bound: "1;3" gives 1 or 2. Equal bounds are
// a case of their own, since "2;2" would otherwise hold no value at all; it gives 2.
INSTANTIATE_TEST_SUITE_P(Enemy, CoinDrop,
                         ::testing::Values(CoinCase{"RateZeroNeverDrops", 0.f, "1;3", {}},
                                           CoinCase{"UpperBoundExcluded", 1.f, "1;3", {1, 2}},
                                           CoinCase{"EqualBoundsGiveThatBound", 1.f, "2;2", {2}}),
                         [](const ::testing::TestParamInfo<CoinCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(EnemyTest, HalfTheRateDropsAboutHalfTheTime) {
    loadEnemyRows({EnemyRow{.id = 1, .hp = 1.f, .coinRate = 0.5f, .coinRange = "1;2"}});
    game::EnemyBase* e = &spawn(Vec3{5.f, 0.f, 0.f});
    for (int i = 0; i < 400; ++i) {
        e->beAttacked(5.f, SkillEffectType::Empty);
        e = game::GameObjectPool::Instance().GetObj("Enemy1")->getComponent<game::EnemyBase>();
        e->initCfg(1, 1.f, 1.f);
    }
    // With 400 rolls at 0.5 the mean is 200 and the standard deviation is 10, so the limits lie
    // five deviations away and a chance failure is very rare.
    EXPECT_GT(battle.coinCounts.size(), 150u);
    EXPECT_LT(battle.coinCounts.size(), 250u);
}

// Enemy8 behaves exactly like Enemy1: mirrored on both sides of the player, the same chase and
// attack decisions come at the same moments.
TEST_F(EnemyTest, Enemy8FollowsTheSameDecisionsAsEnemy1) {
    auto& a = spawn<game::Enemy1>(Vec3{0.f, 0.f, 4.f});
    auto& b = spawn<game::Enemy8>(Vec3{0.f, 0.f, -4.f});
    int attacks = 0;
    for (int i = 0; i < 180; ++i) {
        frame();
        for (game::EnemyBase* e : {static_cast<game::EnemyBase*>(&a), static_cast<game::EnemyBase*>(&b)}) {
            e->doUpdate();
            // Ends the attack by hand in the frame it starts, so the comparison depends on the
            // decisions and timers alone and not on the length of a clip.
            if (e->enemyState == EnemyStates::Attack) e->attackAnimEnd();
        }
        // These are ASSERTs so that the first frame where the two differ is the one reported, not
        // every frame after it.
        ASSERT_EQ(a.enemyState, b.enemyState) << "frame " << i;
        ASSERT_FLOAT_EQ(a.navTimer, b.navTimer) << "frame " << i;
        ASSERT_FLOAT_EQ(a.attackTimer, b.attackTimer) << "frame " << i;
        // A flag, not a count. A running attack timer shows that an attack was made; without this,
        // two enemies that never came into range would agree in every frame and pass.
        if (a.attackTimer > 0.f && attacks == 0) attacks = 1;
    }
    EXPECT_EQ(attacks, 1) << "both walked up and attacked";
}

}  // namespace
}  // namespace enemytest
