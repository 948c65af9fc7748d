// The jumper: melee in range, an announced leap from 6 units or more (on the player six times in
// ten, past it otherwise), double damage within 5 units of the landing, a 90-degree melee fan.
#include <cmath>
#include <string>
#include <vector>

#include "content/enemies/AttackArena.h"
#include "enemies/Enemy10.h"
#include "enemies/EnemyEffects.h"
#include "enemies/MultiPhaseFixture.h"
#include "platform/scene/Scenes.h"
#include "support/LogCapture.h"

namespace enemytest {
namespace {

using game::Enemy10;
using game::EnemyStates;
using platform::GameTime;

// The rows' starting conditions. Free leaves the spawned jumper as it is, the cooling values push
// a timer one second ahead, and Airborne and Busy only raise a flag. The Throttled variants also
// hold back the navigation timer.
enum class JumperSetup { Free, Cooling, CoolingThrottled, JumpCooling, JumpCoolingThrottled, Airborne, Busy };
// FollowEveryFrame and Walk both head for the player in Move. They differ in the navigation timer,
// which the first must leave alone and the second must restart.
enum class JumperOutcome { Strike, FollowEveryFrame, Walk, Jump, Nothing };

// One row of the decision table. The squared distance is handed straight to judgeBehavior, so a
// row can sit exactly on a boundary without placing anyone there.
struct JumperCase {
    const char* name;
    float sqrDistance;  // attack range 1.8 (3.24), jump distance 6 (36)
    JumperSetup setup;
    JumperOutcome outcome;
};
// Listings and failure traces name the row.
void PrintTo(const JumperCase& c, std::ostream* os) {
    *os << c.name;
}

// Combines the fixture with a row parameter, so each row runs as a separate test with its own
// fixture.
class JumperDecision : public PhaseTest, public ::testing::WithParamInterface<JumperCase> {};

TEST_P(JumperDecision, RangeAndTimersChooseTheStrikeTheWalkOrTheLeap) {
    const JumperCase& c = GetParam();
    auto& e = spawn<Enemy10>(Vec3{0.f, 0.f, 10.f}, 10);
    frame();
    frame();
    // No frame runs after this point, so game time stands still and the restarted timers can be
    // checked as plain sums such as now + 2 or now + 4.
    const float now = GameTime::time();
    if (c.setup == JumperSetup::Cooling || c.setup == JumperSetup::CoolingThrottled)
        e.attackTimer = now + 1.f;
    if (c.setup == JumperSetup::JumpCooling || c.setup == JumperSetup::JumpCoolingThrottled)
        e.nextJumpTimer = now + 1.f;
    // With the navigation timer in the future, a throttled walk may not pick a new destination.
    // Both throttled setups combine this with a cooling attack or leap, so that walking is the
    // only thing left to decide.
    if (c.setup == JumperSetup::CoolingThrottled || c.setup == JumperSetup::JumpCoolingThrottled)
        e.navTimer = now + 1.f;
    if (c.setup == JumperSetup::Airborne) e.isJumpAttacking = true;
    if (c.setup == JumperSetup::Busy) e.isAttacking = true;
    const Vec3 target{2.f, 0.f, 3.f};
    // From (0, 0, 10) the player is really about 7.3 units away in every row. The choice therefore
    // has to come from the squared distance passed in, and this position only supplies the
    // destination.
    player->transform().setPosition(target);
    const auto before = e.enemyState;
    // The snapshot is taken after the setup has changed the timers, so an unchanged value means
    // judgeBehavior left it alone, not that it still has its spawn value.
    const float attackTimer = e.attackTimer, navTimer = e.navTimer, jumpTimer = e.nextJumpTimer;
    const Vec3 destBefore = e.navigation->destination();

    e.judgeBehavior(c.sqrDistance);

    const Vec3 dest = e.navigation->destination();
    const bool onPlayer = glm::length(dest - target) < 1e-4f;
    const int circles = activeInGroup(game::NodePoolNameConst::CircleNotice);
    switch (c.outcome) {
        case JumperOutcome::Strike:
            EXPECT_EQ(e.enemyState, EnemyStates::Attack);
            EXPECT_TRUE(e.isAttacking);
            EXPECT_FLOAT_EQ(e.attackTimer, now + 2.f);
            break;
        // The row reaches this with navTimer one second ahead. The destination must move to the
        // player all the same, and the timer must keep its old value.
        case JumperOutcome::FollowEveryFrame:
            EXPECT_EQ(e.enemyState, EnemyStates::Move);
            EXPECT_TRUE(onPlayer);
            EXPECT_FLOAT_EQ(e.navTimer, navTimer) << "in range the throttle is not used";
            break;
        // A walk restarts the navigation throttle but must not touch the leap timer, otherwise
        // walking would delay the next leap.
        case JumperOutcome::Walk:
            EXPECT_EQ(e.enemyState, EnemyStates::Move);
            EXPECT_TRUE(onPlayer);
            EXPECT_FLOAT_EQ(e.navTimer, now + e.navRefreshTime);
            EXPECT_FLOAT_EQ(e.nextJumpTimer, jumpTimer);
            break;
        // The destination is not checked here, because the landing point is drawn at random and
        // may lie on the player or beyond it. The distribution has its own test below.
        case JumperOutcome::Jump:
            EXPECT_EQ(e.enemyState, EnemyStates::Attack2);
            EXPECT_TRUE(e.isAttacking);
            EXPECT_FLOAT_EQ(e.nextJumpTimer, now + 4.f);
            EXPECT_EQ(circles, 1) << "the landing is announced";
            break;
        // Covers a throttled wait as well as the airborne and busy flags: state, the three timers
        // and the destination must equal the snapshot.
        case JumperOutcome::Nothing:
            EXPECT_EQ(e.enemyState, before);
            EXPECT_FLOAT_EQ(e.attackTimer, attackTimer);
            EXPECT_FLOAT_EQ(e.navTimer, navTimer);
            EXPECT_FLOAT_EQ(e.nextJumpTimer, jumpTimer);
            EXPECT_NEAR(glm::length(dest - destBefore), 0.f, 1e-4f);
            break;
    }
    // The circle belongs to the leap alone, so a strike, a walk or a wait that showed one would
    // warn of a landing that never comes.
    if (c.outcome != JumperOutcome::Jump) {
        EXPECT_EQ(circles, 0);
    }
}

// The rows pin both boundaries. 3.24 is 1.8 squared and already walks, so the strike needs
// strictly less. 34.81 is 5.9 squared and walks, while 36 leaps, so 6 units is included. The rows
// at 50 are beyond leap distance, which leaves the timer or the flag as the only thing stopping
// the leap.
INSTANTIATE_TEST_SUITE_P(
    Jumper, JumperDecision,
    ::testing::Values(JumperCase{"InRangeStrikes", 3.f, JumperSetup::Free, JumperOutcome::Strike},
                      JumperCase{"InRangeCoolingFollowsThePlayer", 3.f, JumperSetup::CoolingThrottled,
                                 JumperOutcome::FollowEveryFrame},
                      JumperCase{"AtMeleeRangeWalks", 3.24f, JumperSetup::Free, JumperOutcome::Walk},
                      JumperCase{"At5Point9UnitsWalks", 34.81f, JumperSetup::Free, JumperOutcome::Walk},
                      JumperCase{"At6UnitsLeaps", 36.f, JumperSetup::Free, JumperOutcome::Jump},
                      JumperCase{"FarAwayLeaps", 400.f, JumperSetup::Free, JumperOutcome::Jump},
                      JumperCase{"LeapCoolingWalks", 50.f, JumperSetup::JumpCooling, JumperOutcome::Walk},
                      JumperCase{"LeapCoolingThrottledWaits", 50.f, JumperSetup::JumpCoolingThrottled,
                                 JumperOutcome::Nothing},
                      JumperCase{"AirborneDecidesNothing", 50.f, JumperSetup::Airborne,
                                 JumperOutcome::Nothing},
                      JumperCase{"AttackingDecidesNothing", 3.f, JumperSetup::Busy, JumperOutcome::Nothing}),
    [](const ::testing::TestParamInfo<JumperCase>& row) { return std::string(row.param.name); });

// Calls doJumpAttack directly 2000 times and sorts the landing points into those on the player and
// those beyond it, checking direction and distance for the second group.
TEST_F(PhaseTest, SixLeapsInTenLandOnThePlayerTheOthersFourToSixUnitsBeyondIt) {
    auto& e = spawn<Enemy10>(Vec3{0.f, 0.f, 0.f}, 10);
    frame();
    // The player a little raised: the overshoot keeps the level part of the 3D unit vector.
    const Vec3 target{3.f, 2.f, 4.f};
    player->transform().setPosition(target);
    const Vec3 unit = glm::normalize(target);
    // The level part is shorter than one. For (3, 2, 4) the vector's length is about 5.39 and the
    // level part is 5 / 5.39, about 0.93, so an overshoot of 4 to 6 covers only about 3.7 to 5.6
    // units of ground.
    const Vec3 level{unit.x, 0.f, unit.z};
    int onPlayer = 0, beyond = 0;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        // Puts the jumper back to a free Move before each leap, so the state check after the call
        // proves that this leap, and not an earlier one, set Attack2.
        e.enemyState = EnemyStates::Move;
        e.isAttacking = false;
        e.doJumpAttack();
        ASSERT_EQ(e.enemyState, EnemyStates::Attack2);
        const Vec3 off = e.jumpTargetPos - target;
        if (glm::length(off) < 1e-5f) {
            ++onPlayer;
        } else {
            ++beyond;
            EXPECT_NEAR(off.y, 0.f, 1e-5f);
            // Dividing by the level part's length recovers the drawn factor, which is what must
            // lie between 4 and 6. The raw ground distance would fall below 4 for short draws.
            const float d = glm::length(off) / glm::length(level);
            EXPECT_GE(d, 4.f - 1e-3f);
            EXPECT_LE(d, 6.f + 1e-3f);
            EXPECT_NEAR(glm::dot(off / glm::length(off), level / glm::length(level)), 1.f, 1e-4f);
        }
        // Returns the shown circle to its pool after each leap, so that active circles do not pile
        // up over the 2000 rounds.
        for (platform::Transform* t : group->transform().children())
            if (t->object().activeSelf()) game::GameObjectPool::Instance().RecycleObj(t->object());
    }
    // With 2000 draws at 0.6 the standard deviation is about 0.011, so a tolerance of 0.04 is more
    // than three and a half deviations. Fewer draws would need a wider band.
    EXPECT_NEAR(static_cast<float>(onPlayer) / n, 0.6f, 0.04f);
    EXPECT_EQ(onPlayer + beyond, n);
}

TEST_F(PhaseTest, TheLandingCircleShowsAtTheLandingPointAtScaleTenForOneAndAHalfSeconds) {
    auto& e = spawn<Enemy10>(Vec3{0.f, 0.f, 0.f}, 10);
    frame();
    player->transform().setPosition(Vec3{0.f, 0.f, 8.f});
    e.doJumpAttack();
    platform::SceneObject* circle = firstActiveInGroup(game::NodePoolNameConst::CircleNotice);
    ASSERT_NE(circle, nullptr);
    EXPECT_NE(circle->getComponent<game::CircleNotice>(), nullptr);
    // Compared with the stored jumpTargetPos and not with the player, since the leap may have been
    // drawn to land beyond the player.
    EXPECT_NEAR(glm::length(circle->transform().position() - e.jumpTargetPos), 0.f, 1e-5f);
    EXPECT_FLOAT_EQ(circle->transform().localScale().x, 10.f);
    // The two runs bracket the duration: the circle is still active at about 1.45 s and gone at
    // about 1.55 s. The count of one then shows that it went back to the pool.
    runFor(1.45f);
    EXPECT_TRUE(circle->activeSelf());
    runFor(0.1f);
    EXPECT_FALSE(circle->activeSelf());
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(game::NodePoolNameConst::CircleNotice), 1);
}

// One landing. The player's distance applies at the moment of landing, and the alive flag is
// separate, so a hit can be refused for either reason.
struct LandingCase {
    const char* name;
    float playerDistance;  // from the landing point, level
    bool playerAlive;
    bool expectHit;
};
void PrintTo(const LandingCase& c, std::ostream* os) {
    *os << c.name;
}

class JumperLanding : public PhaseTest, public ::testing::WithParamInterface<LandingCase> {};

// Drives the leap by hand: attackMakeDamage in Attack2 takes off, time carries the jumper over,
// and attackAnimEnd lands it, deals the damage and restores what the take-off switched off.
TEST_P(JumperLanding, TheLandingHurtsDoubleOnlyWithinFiveUnits) {
    const LandingCase& c = GetParam();
    auto& e = fromTemplate<Enemy10>(10, Vec3{0.f, 0.f, 0.f});
    frame();
    // Keeps the player 14 units from the landing point during the flight, so that a recorded hit
    // can only come from the landing.
    player->transform().setPosition(Vec3{0.f, 0.f, 20.f});
    battle.alive = c.playerAlive;
    e.isAttacking = true;
    e.setEnemyState(EnemyStates::Attack2);
    // The target is set directly because doJumpAttack would draw it at random, and the row's
    // distance is measured from this exact point.
    e.jumpTargetPos = Vec3{0.f, 0.f, 6.f};

    e.attackMakeDamage();  // take-off
    EXPECT_TRUE(e.isJumpAttacking);
    EXPECT_FALSE(e.col->enabled()) << "out of the bullets' reach in the air";
    EXPECT_FALSE(e.navigation->enabled());
    runFor(0.3f);
    EXPECT_NEAR(glm::length(e.transform().position() - Vec3{0.f, 0.f, 6.f}), 0.f, 1e-4f) << "there in 0.26 s";
    // Moved only after the jumper has arrived and before the landing call, which shows that the
    // distance is judged at the landing and not at take-off.
    player->transform().setPosition(Vec3{c.playerDistance, 0.f, 6.f});

    e.attackAnimEnd();  // landing

    // Has to stop the test on a mismatch, because the lines below read the first recorded hit.
    ASSERT_EQ(battle.hits.size(), c.expectHit ? 1u : 0u);
    if (c.expectHit) {
        // The melee test gets 9 from a jumper built the same way, so 18 is the doubled damage.
        EXPECT_FLOAT_EQ(battle.hits[0], 18.f);
        EXPECT_EQ(battle.hitKinds[0], 10);
    }
    EXPECT_FALSE(e.isJumpAttacking);
    EXPECT_TRUE(e.col->enabled());
    EXPECT_TRUE(e.navigation->enabled());
    EXPECT_EQ(e.enemyState, EnemyStates::Move);
    EXPECT_FALSE(e.isAttacking);
    platform::SceneObject* dust = firstActiveInGroup(game::NodePoolNameConst::Enemy_10_Jump_Eff);
    ASSERT_NE(dust, nullptr);
    EXPECT_NEAR(glm::length(dust->transform().position() - Vec3{0.f, 0.01f, 6.f}), 0.f, 1e-4f);
    runFor(1.f);
    EXPECT_FALSE(dust->activeSelf()) << "the dust goes back to its pool";
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(game::NodePoolNameConst::Enemy_10_Jump_Eff), 1);
}

// 4.99 hits and 5 does not, so the limit itself is excluded. The dead player stands right on the
// landing point, which leaves the alive flag as the only reason for no hit.
INSTANTIATE_TEST_SUITE_P(Jumper, JumperLanding,
                         ::testing::Values(LandingCase{"OnThePlayer", 0.f, true, true},
                                           LandingCase{"JustInsideFiveUnits", 4.99f, true, true},
                                           LandingCase{"ExactlyFiveUnits", 5.f, true, false},
                                           LandingCase{"FarAway", 8.f, true, false},
                                           LandingCase{"OnADeadPlayer", 0.f, false, false}),
                         [](const ::testing::TestParamInfo<LandingCase>& row) {
                             return std::string(row.param.name);
                         });

// Take-off switches off the collider and navigation, and normally the landing restores them. A
// jumper killed in between never lands, so recycling and reuse have to do it.
TEST_F(PhaseTest, AJumperKilledInMidAirComesBackWholeAndOnTheGround) {
    auto& e = fromTemplate<Enemy10>(10, Vec3{0.f, 0.f, 0.f});
    frame();
    e.isAttacking = true;
    e.setEnemyState(EnemyStates::Attack2);
    e.jumpTargetPos = Vec3{0.f, 0.f, 6.f};
    e.attackMakeDamage();
    // 0.1 s is well inside the 0.26 s flight, so the killing blow arrives with the leap still
    // running.
    runFor(0.1f);
    e.beAttacked(1000.f, game::SkillEffectType::Empty);
    ASSERT_FALSE(e.object().activeSelf());
    // Longer than the 0.16 s of flight that were left. A leap still running would have carried the
    // pooled jumper on to z = 6, away from the origin.
    runFor(0.3f);
    EXPECT_NEAR(glm::length(e.transform().position()), 0.f, 1e-5f) << "the leap stopped with the recycling";

    // The pool must hand back this same object, otherwise the checks below would look at a jumper
    // that never leapt.
    ASSERT_EQ(game::GameObjectPool::Instance().GetObj("Enemy10"), &e.object());
    EXPECT_FALSE(e.isJumpAttacking);
    EXPECT_TRUE(e.col->enabled());
    EXPECT_TRUE(e.navigation->enabled());
}

struct MeleeCase {
    float angleDeg;
    bool expectHit;
};
void PrintTo(const MeleeCase& c, std::ostream* os) {
    *os << c.angleDeg << "deg";
}

class JumperMelee : public PhaseTest, public ::testing::WithParamInterface<MeleeCase> {};

TEST_P(JumperMelee, TheMeleeFanIsNinetyDegreesAndAHitShowsItsEffectAtThePlayer) {
    const MeleeCase& c = GetParam();
    auto& e = fromTemplate<Enemy10>(10, Vec3{0.f, 0.f, 10.f});
    // At 1.2 units a radius of 0.05 widens the player by only about 2.4 degrees to either side. At
    // 52 degrees the near edge is still at about 49.6, outside the 45-degree half of the fan.
    player->getComponent<platform::Collider>()->setRadius(0.05f);
    const float a = glm::radians(c.angleDeg);
    // The angle is measured from the jumper's forward z axis: 0 degrees gives (0, 0, 11.2) and -45
    // gives about (-0.85, 0, 10.85).
    const Vec3 p{std::sin(a) * 1.2f, 0.f, 10.f + std::cos(a) * 1.2f};
    player->transform().setPosition(p);
    // No frame runs in this test, so physics is stepped by hand to let the moved and shrunken
    // collider take effect before the strike.
    platform::Physics::step(0.02f);
    e.setEnemyState(EnemyStates::Attack);

    e.attackMakeDamage();

    ASSERT_EQ(battle.hits.size(), c.expectHit ? 1u : 0u);
    platform::SceneObject* eff = firstActiveInGroup(game::NodePoolNameConst::Enemy_10_Attack_Eff);
    if (!c.expectHit) {
        EXPECT_EQ(eff, nullptr);
        return;
    }
    EXPECT_FLOAT_EQ(battle.hits[0], 9.f);
    ASSERT_NE(eff, nullptr);
    EXPECT_NEAR(glm::length(eff->transform().position() - (p + Vec3{0.f, 1.f, 0.f})), 0.f, 1e-4f);
    const Vec3 line = glm::normalize(p - Vec3{0.f, 0.f, 10.f});
    Vec3 f = eff->transform().forward();
    // The effect sits 1 unit above the player's position and may be tilted, so only its level
    // direction is compared. A dot product above 0.99 allows about 8 degrees.
    f.y = 0.f;
    EXPECT_GT(glm::dot(glm::normalize(f), line), 0.99f)
        << "along the line from the jumper through the player";
}

INSTANTIATE_TEST_SUITE_P(Jumper, JumperMelee,
                         ::testing::Values(MeleeCase{0.f, true}, MeleeCase{33.75f, true},
                                           MeleeCase{-45.f, true}, MeleeCase{52.f, false},
                                           MeleeCase{180.f, false}));

TEST_F(PhaseTest, AStrayJumperIsNeverBroughtBack) {
    auto& e = spawn<Enemy10>(Vec3{0.f, 0.f, 30.f}, 10);
    frame();
    // 900 is 30 squared, matching the jumper's distance from the origin. The call must leave the
    // position as it was.
    e.judgeResetPos(900.f);
    EXPECT_NEAR(glm::length(e.transform().position() - Vec3{0.f, 0.f, 30.f}), 0.f, 1e-4f);
}

// Runs the leap from decision to landing with the clip supplying the moments. The other tests call
// those steps by hand and cannot show that their timing fits the circle's.
TEST_F(PhaseTest, AWholeLeapFromItsClipLandsWhileTheCircleStillShows) {
    auto& e = fromTemplate<Enemy10>(10, Vec3{0.f, 0.f, 0.f});
    player->transform().setPosition(Vec3{0.f, 0.f, 8.f});
    frame();
    // At 8 units the squared distance is 64, over the leap limit of 36, so the first update must
    // choose the leap.
    e.doUpdate();
    ASSERT_EQ(e.enemyState, EnemyStates::Attack2);
    platform::SceneObject* circle = firstActiveInGroup(game::NodePoolNameConst::CircleNotice);
    ASSERT_NE(circle, nullptr);
    const Vec3 landing = e.jumpTargetPos;
    const float start = GameTime::time();
    // Negative means not seen yet. The loop relies on it to record each moment once and to stop at
    // the landing, with 3 s as the limit if no landing comes.
    float takeOff = -1.f, landed = -1.f;
    bool circleAtLanding = false;
    while (GameTime::time() - start < 3.f && landed < 0.f) {
        frame();
        if (takeOff < 0.f && e.isJumpAttacking) takeOff = GameTime::time() - start;
        // The flags are read after the frame but before doUpdate, because once landed the jumper
        // is free and the update may already start something new.
        if (takeOff > 0.f && !e.isJumpAttacking) {
            landed = GameTime::time() - start;
            circleAtLanding = circle->activeSelf();
        }
        e.doUpdate();
    }
    ASSERT_GT(takeOff, 0.5f) << "a crouch to see it coming";
    ASSERT_GT(landed, takeOff + 0.26f);
    EXPECT_TRUE(circleAtLanding) << "the warning lasts until the landing";
    EXPECT_NEAR(glm::length(e.transform().position() - landing), 0.f, 0.05f);
    // The landing point is random, so the expected hit is worked out from it. Landing on the
    // player hits; an overshoot of 4 to 6 units hits only when it is shorter than 5.
    const bool within = glm::length(landing - Vec3{0.f, 0.f, 8.f}) < 5.f;
    ASSERT_EQ(battle.hits.size(), within ? 1u : 0u);
    if (within) {
        EXPECT_FLOAT_EQ(battle.hits[0], 18.f);
    }
}

}  // namespace
}  // namespace enemytest

namespace enemytest {
namespace {

// The arena scene puts each multi-phase attack on a hero who stands still: all three land,
// through the real templates, clips and effects.
TEST_F(PhaseTest, InTheAttackArenaEveryMultiPhaseAttackReachesAHeroWhoStandsStill) {
    // Clears the installed battle before the scene loads. From here the hits are judged from the
    // log lines alone.
    game::EnemyBattle::install(nullptr);
    LogCapture log;
    platform::Scenes::loadNow(content::kAttackArenaScene);
    runFor(3.f);
    const std::vector<std::string> lines = log.containing("arena: the hero takes");
    // Indexed by enemy kind, 0 to 10. The kind is the number after the last space of a line, so a
    // line ending in " 10" sets the last entry.
    bool byKind[11] = {};
    for (const auto& l : lines) {
        const int kind = std::stoi(l.substr(l.rfind(' ') + 1));
        if (kind >= 0 && kind <= 10) byKind[kind] = true;
    }
    EXPECT_TRUE(byKind[7]) << "shells or discs";
    EXPECT_TRUE(byKind[9]) << "the dash";
    EXPECT_TRUE(byKind[10]) << "the landing";
}

}  // namespace
}  // namespace enemytest
