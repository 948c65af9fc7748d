// The enemy state machine: which requests are accepted, the animation mirror, configuration.
#include <string>
#include <vector>

#include "enemies/EnemyFixture.h"
#include "platform/log/Log.h"
#include "support/LogCapture.h"

namespace enemytest {
namespace {

using game::EnemyStates;

// One request to the state machine. Where expected equals from, the request has to be refused.
struct StateCase {
    const char* name;
    EnemyStates from;
    EnemyStates request;
    EnemyStates expected;
};
// Listings and failure traces name the row.
void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

class StateAcceptance : public EnemyTest, public ::testing::WithParamInterface<StateCase> {};

// Brings an enemy into the starting state, makes one request and compares state, animation number
// and death reports. The enemy is spawned with an animator because the "State" value is read from
// it.
TEST_P(StateAcceptance, RequestFromStateEndsInExpectedStateAndAnimationFollows) {
    const StateCase& c = GetParam();
    auto& e = spawn(Vec3{5.f, 0.f, 5.f}, 1, 1.f, 1.f, /*withAnimator=*/true);
    auto* anim = e.enemyAnimCtl->anim;
    // Reach the starting state the way the game does.
    if (c.from == EnemyStates::Die) {
        e.beAttacked(1000.f, game::SkillEffectType::Empty);
    } else if (c.from == EnemyStates::Pool) {
        e.RecycleEnemy();
    } else {
        e.setEnemyState(c.from);
    }
    // Makes sure the starting state was really reached; otherwise a refused request could look
    // like a correct result.
    ASSERT_EQ(e.enemyState, c.from);
    const int animBefore = anim->getInteger("State");
    // Counted after the starting state is reached, because getting to Die already reports one
    // death.
    const size_t deathsBefore = battle.deaths.size();

    e.setEnemyState(c.request);

    EXPECT_EQ(e.enemyState, c.expected);
    // For a resting enemy the number is compared with its earlier value and not with the state, so
    // the check holds whatever the animator was left at.
    if (c.from == EnemyStates::Die || c.from == EnemyStates::Pool) {
        EXPECT_EQ(anim->getInteger("State"), animBefore) << "a dead enemy's animation must not change";
        EXPECT_EQ(battle.deaths.size(), deathsBefore) << "a second death must not be reported";
    } else {
        EXPECT_EQ(anim->getInteger("State"), static_cast<int>(c.expected));
    }
}

// Die and Pool refuse every request listed here, even one for the same state. The way out of them
// is initCfg(), as the next test shows.
INSTANTIATE_TEST_SUITE_P(
    Enemy, StateAcceptance,
    ::testing::Values(
        StateCase{"MoveToAttack", EnemyStates::Move, EnemyStates::Attack, EnemyStates::Attack},
        StateCase{"AttackToMove", EnemyStates::Attack, EnemyStates::Move, EnemyStates::Move},
        StateCase{"MoveToAttack2", EnemyStates::Move, EnemyStates::Attack2, EnemyStates::Attack2},
        StateCase{"PreAttackToAttack", EnemyStates::PreAttack, EnemyStates::Attack, EnemyStates::Attack},
        StateCase{"AttackToAfterAttack", EnemyStates::Attack, EnemyStates::AfterAttack,
                  EnemyStates::AfterAttack},
        StateCase{"DieIgnoresMove", EnemyStates::Die, EnemyStates::Move, EnemyStates::Die},
        StateCase{"DieIgnoresPool", EnemyStates::Die, EnemyStates::Pool, EnemyStates::Die},
        StateCase{"DieIgnoresDie", EnemyStates::Die, EnemyStates::Die, EnemyStates::Die},
        StateCase{"PoolIgnoresAttack", EnemyStates::Pool, EnemyStates::Attack, EnemyStates::Pool},
        StateCase{"PoolIgnoresDie", EnemyStates::Pool, EnemyStates::Die, EnemyStates::Pool}),
    [](const ::testing::TestParamInfo<StateCase>& row) { return std::string(row.param.name); });

// Goes through both ways into the pool, killed and cleared alive, and expects the same fresh enemy
// after initCfg().
TEST_F(EnemyTest, StartEnemyBringsADeadOrPooledEnemyBackToMove) {
    for (bool killed : {true, false}) {
        auto& e = spawn(Vec3{4.f, 0.f, 0.f}, 1, 1.f, 1.f, true);
        // Stopped on purpose, so the check below proves that the configuration releases the agent
        // and not just that it was never stopped.
        e.navigation->setStopped(true);
        if (killed) {
            e.beAttacked(1000.f, game::SkillEffectType::Empty);
            EXPECT_EQ(e.enemyState, EnemyStates::Die) << "a killed enemy rests in the pool as Die";
        } else {
            e.RecycleEnemy();
            EXPECT_EQ(e.enemyState, EnemyStates::Pool) << "an enemy cleared alive rests as Pool";
        }
        e.object().setActive(true);  // what the pool does on reuse
        e.initCfg(1, 1.f, 1.f);
        EXPECT_EQ(e.enemyState, EnemyStates::Move);
        EXPECT_EQ(e.enemyAnimCtl->anim->getInteger("State"), 0);
        // Agent and collider are switched off by a death, so a reused enemy would neither walk nor
        // be found by its collider unless both come back on.
        EXPECT_TRUE(e.navigation->enabled());
        EXPECT_FALSE(e.navigation->isStopped());
        EXPECT_TRUE(e.object().getComponent<platform::Collider>()->enabled());
        EXPECT_FALSE(e.isAttacking);
        EXPECT_FLOAT_EQ(e.nowHp, 20.f);
    }
}

TEST_F(EnemyTest, InitCfgScalesByTheLevelAndShowsTheBossTipForEveryBossConfigured) {
    loadEnemyRows(
        {EnemyRow{
             .id = 1, .hp = 20.f, .damage = 5.f, .moveSpeed = 2.5f, .attackCd = 1.5f, .attackRange = 1.6f},
         EnemyRow{.id = 101, .hp = 300.f, .damage = 12.f, .isBoss = true}});
    // The first factor scales hp and the second damage: 20 times 1.5 is 30, and 5 times 2 is 10.
    // Speed, range and cooldown are taken from the row unscaled.
    auto& grunt = spawn(Vec3{3.f, 0.f, 0.f}, 1, 1.5f, 2.f);
    EXPECT_FLOAT_EQ(grunt.nowHp, 30.f);
    EXPECT_FLOAT_EQ(grunt.damage, 10.f);
    EXPECT_FLOAT_EQ(grunt.maxMoveSpeed, 2.5f);
    EXPECT_FLOAT_EQ(grunt.attackRange, 1.6f);
    EXPECT_FLOAT_EQ(grunt.attackCd, 1.5f);
    // The row's speed must also reach the navigation agent, not only the enemy's own field.
    EXPECT_FLOAT_EQ(grunt.navigation->speed(), 2.5f);
    EXPECT_EQ(battle.bossTips, 0);

    auto& boss = spawn(Vec3{-3.f, 0.f, 0.f}, 101);
    EXPECT_EQ(battle.bossTips, 1);
    // The same object is recycled and configured again, so the second tip comes from the
    // configuration and not from a new spawn.
    boss.RecycleEnemy();
    boss.object().setActive(true);
    boss.initCfg(101, 1.f, 1.f);
    EXPECT_EQ(battle.bossTips, 2) << "the warning shows each time a boss row is configured";
}

TEST_F(EnemyTest, AnIdWithoutATableRowIsLoggedAndTheEnemyStillWorks) {
    LogCapture log;
    auto& e = spawn(Vec3{3.f, 0.f, 0.f}, 42);
    const std::vector<std::string> errors = log.at(platform::LogLevel::Error);
    // Exactly one error is expected from spawning, and it must name the id so that the table can
    // be corrected.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("42"), std::string::npos);
    EXPECT_EQ(e.enemyState, EnemyStates::Move);
    EXPECT_GT(e.nowHp, 0.f);
    // Takes the enemy through an update, an attack and a death, the paths that could depend on a
    // row it does not have.
    frame();
    e.doUpdate();
    e.attackMakeDamage();
    e.beAttacked(1000.f, game::SkillEffectType::Empty);
    EXPECT_EQ(e.enemyState, EnemyStates::Die);
    EXPECT_TRUE(battle.coinCounts.empty()) << "no row, no coin roll";
}

TEST_F(EnemyTest, AttackAnimEndReturnsALivingEnemyToMoveAndLeavesADeadOneAlone) {
    auto& e = spawn(Vec3{3.f, 0.f, 0.f});
    e.setEnemyState(EnemyStates::Attack);
    e.isAttacking = true;
    // Sent as a named event through the animation controller, which also covers the step from the
    // event name to the enemy's method.
    e.enemyAnimCtl->onAnimationEvent("attackAnimEnd");
    EXPECT_EQ(e.enemyState, EnemyStates::Move);
    EXPECT_FALSE(e.isAttacking);

    e.setEnemyState(EnemyStates::Attack);
    e.isAttacking = true;
    // The enemy dies in the middle of an attack, and the clip's end event arrives afterwards. It
    // must not bring the dead enemy back to Move.
    e.beAttacked(1000.f, game::SkillEffectType::Empty);
    e.enemyAnimCtl->onAnimationEvent("attackAnimEnd");
    EXPECT_EQ(e.enemyState, EnemyStates::Die);
}

TEST_F(EnemyTest, JudgeIsAttackingCoversTheFlagAndBothAttackStates) {
    auto& e = spawn(Vec3{3.f, 0.f, 0.f});
    EXPECT_FALSE(e.judgeIsAttacking());
    e.isAttacking = true;
    EXPECT_TRUE(e.judgeIsAttacking());
    // The flag is cleared so that the loop tests the state alone; either one is enough to count as
    // attacking.
    e.isAttacking = false;
    for (EnemyStates s : {EnemyStates::Attack, EnemyStates::Attack2}) {
        e.setEnemyState(s);
        EXPECT_TRUE(e.judgeIsAttacking()) << testing::PrintToString(s);
    }
    // The wind-up does not count as attacking while the flag is clear.
    e.setEnemyState(EnemyStates::PreAttack);
    EXPECT_FALSE(e.judgeIsAttacking());
}

// A failed comparison says "Which is: Attack2", not "Which is: 4" (support/EnumNames.h).
TEST(TraceNames, StatesAndKindsPrintTheirNamesAndAValueOutsideItsNumber) {
    EXPECT_EQ(testing::PrintToString(EnemyStates::Attack2), "Attack2");
    EXPECT_EQ(testing::PrintToString(EnemyStates::AfterAttack), "AfterAttack");
    EXPECT_EQ(testing::PrintToString(game::GameStates::Playing_Pause), "Playing_Pause");
    EXPECT_EQ(testing::PrintToString(game::PlayerStates::Succ), "Succ");
    EXPECT_EQ(testing::PrintToString(game::SkillEffectType::Dizziness), "Dizziness");
    // A pair of skill type and level prints both parts, separated by a space.
    EXPECT_EQ(testing::PrintToString(game::SkillLvUpInfo(game::SkillType::Special, 3)), "Special 3");
    EXPECT_EQ(testing::PrintToString(game::LanguageEnum::EN), "EN");
    // A value with no name falls back to the type's name and its number. The negative one shows
    // that the sign is kept.
    EXPECT_EQ(testing::PrintToString(static_cast<game::GameStates>(9)), "GameStates(9)");
    EXPECT_EQ(testing::PrintToString(static_cast<game::LanguageEnum>(-1)), "LanguageEnum(-1)");
}

}  // namespace
}  // namespace enemytest
