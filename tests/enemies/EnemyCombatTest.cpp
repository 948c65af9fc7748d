// The enemy's decisions and its damage intake: range and cooldown, the ray fan, the throttled
// chase, the bring-back of stragglers, stun, slow-down and knock-back.
#include <cmath>
#include <string>

#include "content/GameLayers.h"
#include "enemies/EnemyFixture.h"

namespace enemytest {
namespace {

using game::EnemyStates;
using game::SkillEffectType;

// ---- attack decision ----------------------------------------------------------------------

enum class Setup { Free, CoolingDown, AlreadyAttacking, NavThrottled };

// Each row fixes the outcome for one squared distance in one setup. The distance goes straight
// into judgeBehavior, so a row does not depend on where the fixture places the two objects.
struct DecisionCase {
    const char* name;
    float sqrDistance;  // attack range is 1.5, so 2.25 is the border
    Setup setup;
    EnemyStates expectedState;
    bool expectAttackStart;
    bool expectDestinationOnPlayer;
};
// Listings and failure traces name the row.
void PrintTo(const DecisionCase& c, std::ostream* os) {
    *os << c.name;
}

class AttackDecision : public EnemyTest, public ::testing::WithParamInterface<DecisionCase> {};

// The player really ends up 5 units away (from x = 6 to (2, 0, 3): squared distance 16 + 9 = 25),
// yet rows with 1 or 2.2499 still count as in range, because only the argument decides. The clock
// is read once and no frame runs before the call, so the deadlines can be compared exactly with
// now.
TEST_P(AttackDecision, RangeAndCooldownDecideBetweenAttackChaseAndNothing) {
    const DecisionCase& c = GetParam();
    auto& e = spawn(Vec3{6.f, 0.f, 0.f});
    frame();
    frame();
    const float now = platform::GameTime::time();
    if (c.setup == Setup::CoolingDown) e.attackTimer = now + 1.f;
    // Only the flag is raised; the state is left alone. That is why the rows for a running attack
    // expect Move: the call has to return without touching the state.
    if (c.setup == Setup::AlreadyAttacking) e.isAttacking = true;
    if (c.setup == Setup::NavThrottled) e.navTimer = now + 1.f;
    // Read after the setup, so that in the throttled rows the value to be preserved is now + 1 and
    // not the one left by the spawn.
    const float navTimerBefore = e.navTimer;
    // Move the player so that a new destination shows.
    player->transform().setPosition(Vec3{2.f, 0.f, 3.f});

    e.judgeBehavior(c.sqrDistance);

    EXPECT_EQ(e.enemyState, c.expectedState);
    EXPECT_EQ(e.isAttacking, c.expectAttackStart || c.setup == Setup::AlreadyAttacking);
    if (c.expectAttackStart) {
        EXPECT_FLOAT_EQ(e.attackTimer, now + e.attackCd);
        EXPECT_FALSE(e.navigation->hasPath()) << "an attack stops the chase";
    }
    // The destination is compared with the place the player has just moved to. One left over from
    // the chase to the origin would be about 3.6 units off and could not pass for a fresh one.
    const bool onPlayer = glm::length(e.navigation->destination() - Vec3{2.f, 0.f, 3.f}) < 1e-4f;
    EXPECT_EQ(onPlayer, c.expectDestinationOnPlayer);
    // Uses the same border as the code under test: 1.5 * 1.5 = 2.25, and equality already counts
    // as out of range. In range but cooling down, the destination is also set, but navTimer has to
    // stay as it was, so both conditions are needed to expect a new deadline.
    const bool outOfRange = c.sqrDistance >= 2.25f;
    if (outOfRange && c.expectDestinationOnPlayer) {
        EXPECT_FLOAT_EQ(e.navTimer, now + e.navRefreshTime);
    } else {
        EXPECT_FLOAT_EQ(e.navTimer, navTimerBefore) << "only the out-of-range chase uses the throttle";
    }
}

// The first two rows pin the border from both sides: 2.2499 attacks, 2.25 chases. The others pair
// a distance with a blocker: a cooldown turns an attack into a chase, a running attack suppresses
// both, and the chase throttle holds back the chase but not an attack.
INSTANTIATE_TEST_SUITE_P(
    Enemy, AttackDecision,
    ::testing::Values(
        DecisionCase{"JustInsideRangeAttacks", 2.2499f, Setup::Free, EnemyStates::Attack, true, false},
        DecisionCase{"ExactlyAtRangeIsOutOfRange", 2.25f, Setup::Free, EnemyStates::Move, false, true},
        DecisionCase{"InRangeCoolingDownChasesUnthrottled", 1.f, Setup::CoolingDown, EnemyStates::Move, false,
                     true},
        DecisionCase{"InRangeAttackIgnoresTheChaseThrottle", 1.f, Setup::NavThrottled, EnemyStates::Attack,
                     true, false},
        DecisionCase{"InRangeWhileAttackingDoesNothing", 1.f, Setup::AlreadyAttacking, EnemyStates::Move,
                     false, false},
        DecisionCase{"OutOfRangeWhileAttackingDoesNothing", 9.f, Setup::AlreadyAttacking, EnemyStates::Move,
                     false, false},
        DecisionCase{"OutOfRangeThrottledDoesNothing", 9.f, Setup::NavThrottled, EnemyStates::Move, false,
                     false},
        DecisionCase{"OutOfRangeChases", 9.f, Setup::Free, EnemyStates::Move, false, true}),
    [](const ::testing::TestParamInfo<DecisionCase>& row) { return std::string(row.param.name); });

TEST_F(EnemyTest, AnAttackStartTurnsTheEnemyToThePlayer) {
    auto& e = spawn(Vec3{1.f, 0.f, 0.f});  // facing +z, player at the origin, to its left
    frame();
    // The player gets the enemy's own height, so the direction between them has no vertical part
    // and the expected facing is exactly -x. A dot product of 1 between unit vectors means the
    // same direction.
    player->transform().setPosition(Vec3{0.f, e.transform().position().y, 0.f});
    e.judgeBehavior(1.f);
    ASSERT_EQ(e.enemyState, EnemyStates::Attack);
    EXPECT_NEAR(glm::dot(e.transform().forward(), Vec3{-1.f, 0.f, 0.f}), 1.f, 1e-4f);
}

// ---- the ray fan --------------------------------------------------------------------------

struct FanCase {
    const char* name;
    bool wideSwing;  // Enemy4: 75 degrees, else Enemy1: 60
    // 0 is straight ahead (+z) and 90 is +x, since the position is built from sin for x and cos
    // for z.
    float angleDeg;  // where the player stands, from the enemy's forward, about up
    // The rays meet the surface, not the axis, so the reach to compare with damageRange is
    // distance minus playerRadius: 2.1 - 0.4 = 1.7 lies within 1.8, while 2.3 - 0.4 = 1.9 does
    // not.
    float distance;  // from the enemy to the player's axis
    float playerRadius;
    bool expectHit;
};
void PrintTo(const FanCase& c, std::ostream* os) {
    *os << c.name;
}

class RayFan : public EnemyTest, public ::testing::WithParamInterface<FanCase> {};

// Nine rays spread evenly over 60 degrees stand 7.5 degrees apart, from -30 to +30. A player at
// 3.75 degrees is midway between two of them: at 1 unit each ray passes sin(3.75°) = 0.065 from
// its axis, more than the radius of 0.05, so it is missed. Over 75 degrees the edge rays lie at
// 37.5, which is why 37 degrees is hit by the wide swing and missed by the narrow one.
TEST_P(RayFan, OnlyAPlayerThatOneOfTheNineRaysReachesIsHit) {
    const FanCase& c = GetParam();
    loadEnemyRows({EnemyRow{.id = 1, .damage = 7.f, .damageRange = 1.8f}});
    // The two branches yield pointers to different classes, so one is cast to the base to give the
    // conditional a common type.
    game::EnemyBase* e = c.wideSwing
                             ? static_cast<game::EnemyBase*>(&spawn<game::Enemy4>(Vec3{0.f, 0.f, 10.f}))
                             : &spawn<game::Enemy1>(Vec3{0.f, 0.f, 10.f});
    player->getComponent<platform::Collider>()->setRadius(c.playerRadius);
    const float a = glm::radians(c.angleDeg);
    player->transform().setPosition(Vec3{std::sin(a) * c.distance, 0.f, 10.f + std::cos(a) * c.distance});
    // The step comes after the collider was resized and moved, so that the rays are cast against
    // its new shape and place.
    platform::Physics::step(0.02f);

    e->attackMakeDamage();

    EXPECT_EQ(battle.hits.size(), c.expectHit ? 1u : 0u);
    // EXPECT_EQ does not end the test on failure, so the check for an empty list keeps hits[0]
    // from reading past the end.
    if (c.expectHit && !battle.hits.empty()) {
        EXPECT_FLOAT_EQ(battle.hits[0], 7.f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Enemy, RayFan,
    ::testing::Values(FanCase{"StraightAhead", false, 0.f, 1.f, 0.05f, true},
                      FanCase{"OnTheEdgeRay", false, 30.f, 1.f, 0.05f, true},
                      FanCase{"OnTheOtherEdgeRay", false, -30.f, 1.f, 0.05f, true},
                      FanCase{"JustOutsideTheNarrowFan", false, 37.f, 1.f, 0.05f, false},
                      FanCase{"InsideTheWideFan", true, 37.f, 1.f, 0.05f, true},
                      FanCase{"OutsideTheWideFan", true, 45.f, 1.f, 0.05f, false},
                      FanCase{"ThinTargetBetweenTwoRays", false, 3.75f, 1.f, 0.05f, false},
                      FanCase{"Beside", false, 90.f, 1.f, 0.4f, false},
                      FanCase{"Behind", false, 180.f, 1.f, 0.4f, false},
                      FanCase{"SurfaceWithinDamageRange", false, 0.f, 2.1f, 0.4f, true},
                      FanCase{"SurfaceBeyondDamageRange", false, 0.f, 2.3f, 0.4f, false}),
    [](const ::testing::TestParamInfo<FanCase>& row) { return std::string(row.param.name); });

// The three parts share the same positions, so the change in result comes from one thing at a
// time: first the alive flag, then the player's layer. The hit in the middle part shows that the
// geometry itself reaches the player past the enemy standing half a unit ahead.
TEST_F(EnemyTest, TheFanHitsOnlyThePlayerLayerAndNeverADeadPlayer) {
    auto& e = spawn(Vec3{0.f, 0.f, 10.f});
    player->transform().setPosition(Vec3{0.f, 0.f, 11.f});
    // Another enemy right in front, between the two, must not block or count.
    auto& other = spawn(Vec3{0.f, 0.f, 10.5f});
    (void)other;
    platform::Physics::step(0.02f);
    battle.alive = false;
    e.attackMakeDamage();
    EXPECT_TRUE(battle.hits.empty());
    battle.alive = true;
    e.attackMakeDamage();
    EXPECT_EQ(battle.hits.size(), 1u);

    player->setLayer(content::GameLayers::kEnemy);
    platform::Physics::step(0.02f);
    EXPECT_FALSE(e.doRay(60.f)) << "only volumes on the player layer count";
}

// ---- throttled chase ----------------------------------------------------------------------

struct ThrottleCase {
    // The bounds follow from 60 frames of 1/60 s. An interval of 0.1 s is 6 frames, or 7 when the
    // strict comparison misses by rounding, which gives 8 to 10 refreshes. At 0.5 s the second
    // comes 30 or 31 frames after the first, and a third would fall past the last frame. At 0
    // every frame refreshes.
    float navRefreshTime;
    int minRefreshes;
    int maxRefreshes;
};
void PrintTo(const ThrottleCase& c, std::ostream* os) {
    *os << "refresh_" << c.navRefreshTime << "s";
}

class ChaseThrottle : public EnemyTest, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(ChaseThrottle, OutOfRangeTheDestinationIsRefreshedAtMostOncePerInterval) {
    const ThrottleCase& c = GetParam();
    auto& e = spawn(Vec3{0.f, 0.f, 12.f});
    e.navRefreshTime = c.navRefreshTime;
    std::vector<float> refreshTimes;
    for (int i = 0; i < 60; ++i) {
        frame();
        const float before = e.navTimer;
        e.doUpdate();
        // A changed navTimer marks a refresh. The new deadline is the current time plus the
        // interval, so it differs from the old one even when the interval is 0.
        if (e.navTimer != before) refreshTimes.push_back(platform::GameTime::time());
    }
    EXPECT_GE(static_cast<int>(refreshTimes.size()), c.minRefreshes);
    EXPECT_LE(static_cast<int>(refreshTimes.size()), c.maxRefreshes);
    for (size_t i = 1; i < refreshTimes.size(); ++i) {
        const float gap = refreshTimes[i] - refreshTimes[i - 1];
        // The gap must be strictly longer than the interval: a frame that lands exactly on the
        // deadline does not refresh yet. The upper bound adds one frame, plus slack for rounding.
        EXPECT_GT(gap, c.navRefreshTime);
        EXPECT_LE(gap, c.navRefreshTime + 1.f / 60.f + 1e-4f) << "a due refresh waits no longer than a frame";
    }
}

INSTANTIATE_TEST_SUITE_P(Enemy, ChaseThrottle,
                         ::testing::Values(ThrottleCase{0.1f, 8, 10}, ThrottleCase{0.5f, 2, 2},
                                           ThrottleCase{0.f, 60, 60}));

// The first update uses up the attack, and the cooldown of 5 s far outlasts the ten frames that
// follow, so these all take the in-range chase without the throttle.
TEST_F(EnemyTest, InRangeWhileCoolingDownTheDestinationFollowsThePlayerEveryFrame) {
    loadEnemyRows({EnemyRow{.id = 1, .attackCd = 5.f, .attackRange = 3.f}});
    auto& e = spawn(Vec3{0.f, 0.f, 2.f});
    frame();
    e.doUpdate();
    ASSERT_EQ(e.enemyState, EnemyStates::Attack);
    // Ends the attack by hand; while it was still running, the enemy would neither chase nor
    // change its state.
    e.attackAnimEnd();
    for (int i = 0; i < 10; ++i) {
        frame();
        const Vec3 p{0.05f * static_cast<float>(i), 0.f, 0.f};
        player->transform().setPosition(p);
        // The chase moves the enemy, so it is put back before each decision. With the player at
        // most 0.45 to the side, the distance stays near 2.05, inside the range of 3.
        e.transform().setPosition(Vec3{0.f, 0.f, 2.f});
        e.doUpdate();
        EXPECT_EQ(e.enemyState, EnemyStates::Move);
        EXPECT_LT(glm::length(e.navigation->destination() - p), 1e-4f) << "frame " << i;
    }
}

// ---- bringing stragglers back -------------------------------------------------------------

TEST_F(EnemyTest, AStragglerIsBroughtBackOnlyBeyondSquaredDistance500) {
    // The enemy stands at a squared distance of 900, yet the first call leaves it there: the
    // argument decides, not the real position.
    auto& e = spawn(Vec3{0.f, 0.f, 30.f});
    e.judgeResetPos(500.f);
    EXPECT_NEAR(e.transform().position().z, 30.f, 1e-3f) << "exactly 500 stays";
    e.judgeResetPos(500.01f);
    EXPECT_LT(glm::length(e.transform().position()), 20.5f);
}

TEST_F(EnemyTest, ABroughtBackEnemyLandsAheadOfThePlayerWithin45DegreesAnd15To20Units) {
    player->transform().setPosition(Vec3{5.f, 0.f, -5.f});
    role->transform().setLocalEulerAngles(Vec3{0.f, 90.f, 0.f});  // the player faces +x
    auto& e = spawn(Vec3{-30.f, 0.f, -5.f});
    // Each starts at the far end of the other's range, so that the first draw replaces both.
    float minAngle = 90.f, maxAngle = -90.f;
    for (int i = 0; i < 60; ++i) {
        // After the first draw the enemy is already close, but the fixed argument of 1000 makes
        // every pass draw a new spot.
        e.judgeResetPos(1000.f);
        const Vec3 d = e.transform().position() - player->transform().position();
        const float dist = std::sqrt(d.x * d.x + d.z * d.z);
        EXPECT_GE(dist, 15.f - 0.05f);
        EXPECT_LE(dist, 20.f + 0.05f);
        // A positive yaw turns +x towards -z, hence the sign on d.z. A spot at (10, 0, -10) from
        // the player gives +45 degrees.
        const float angle = glm::degrees(std::atan2(-d.z, d.x));  // from +x, about up
        EXPECT_LE(std::fabs(angle), 45.5f);
        minAngle = std::min(minAngle, angle);
        maxAngle = std::max(maxAngle, angle);
        const Vec3 toPlayer = glm::normalize(Vec3{-d.x, 0.f, -d.z});
        EXPECT_GT(glm::dot(e.transform().forward(), toPlayer), 0.99f) << "faces the player";
    }
    // For draws spread evenly over 90 degrees, 25 of them lie below -20, so the chance that 60
    // draws all miss that part is about 3 in a billion. The same holds for the other side.
    EXPECT_LT(minAngle, -20.f) << "the cone is used on both sides";
    EXPECT_GT(maxAngle, 20.f);
}

// Standing enemies-to-be round the player's front: a lattice of agents side by side (spacing)
// over the band where stragglers are put back.
static std::vector<platform::NavAgent*> standInFront(float spacing) {
    // The lattice is wider than the area a straggler is drawn in: 15 to 20 units within 45 degrees
    // reaches about 14 to each side and from about 10.6 to 20 ahead. A spacing of 1.7 gives 10
    // rows of 22. The caller gets the agents back so that it can destroy their objects and free
    // the space again.
    std::vector<platform::NavAgent*> out;
    for (float z = 8.f; z <= 24.f; z += spacing)
        for (float x = -18.f; x <= 18.f; x += spacing) {
            platform::SceneObject& o = platform::SceneObject::create("blocker");
            o.transform().setPosition(Vec3{x, 0.f, z});
            out.push_back(&o.addComponent<platform::NavAgent>(platform::NavAgentSettings{}));
        }
    return out;
}

TEST_F(EnemyTest, AStragglerLandsBesideThoseAheadAndWaitsWhenTheyFillTheCone) {
    // The player faces +z; a loose crowd stands ahead (a free spot is never far).
    auto& e = spawn(Vec3{-30.f, 0.f, -5.f});
    // At 1.7 the middle of a cell is about 1.2 from its corners, so a spot with the 0.8 clearance
    // checked below exists. At the 0.8 spacing used later the best spot is only about 0.57 from
    // its neighbours, so none does.
    const std::vector<platform::NavAgent*> loose = standInFront(1.7f);
    frame();
    for (int i = 0; i < 40; ++i) {
        e.transform().setPosition(Vec3{-30.f, 0.f, -5.f});
        frame();
        e.judgeResetPos(1000.f);
        const Vec3 at = e.transform().position();
        const float dist = glm::length(Vec3{at.x, 0.f, at.z});
        EXPECT_GE(dist, 13.f - 0.05f);
        // The bounds leave 2 units on either side of the usual 15 to 20 for stepping aside. Even
        // 22 units is a squared distance of 484, still under the 500 at which an enemy is brought
        // back.
        EXPECT_LE(dist, 22.f + 0.05f) << "within the straggler range: not warped again next frame";
        EXPECT_GT(at.z, 0.f) << "ahead of the player";
        float nearest = 1e9f;
        for (const platform::NavAgent* b : loose)
            nearest = std::min(nearest, glm::length(b->transform().position() - at));
        EXPECT_GE(nearest, 0.8f) << "beside the others, not inside one (draw " << i << ")";
    }
    // The loose crowd has to go, and a frame has to pass, before the dense one is placed, so that
    // the second half tests the tight spacing alone.
    for (platform::NavAgent* b : loose) platform::SceneObject::destroy(b->object());
    frame();

    // Packed side by side: no room within reach of any drawn spot, so it stays with the pack behind.
    standInFront(0.8f);
    const Vec3 behind{-30.f, 0.f, -5.f};
    e.transform().setPosition(behind);
    frame();
    frame();
    // Read only after the frames have run, since the loop below compares positions exactly.
    const Vec3 before = e.transform().position();
    for (int i = 0; i < 20; ++i) {
        e.judgeResetPos(1000.f);
        EXPECT_EQ(e.transform().position(), before) << "draw " << i;
    }
}

TEST_F(EnemyTest, AStragglerThatFoundNoRoomTriesAgainAQuarterOfASecondLater) {
    auto& e = spawn(Vec3{-30.f, 0.f, -5.f});
    const std::vector<platform::NavAgent*> packed = standInFront(0.8f);
    frame();
    frame();
    const Vec3 behind = e.transform().position();
    e.judgeResetPos(1000.f);
    ASSERT_EQ(e.transform().position(), behind) << "no room in the cone";
    for (platform::NavAgent* b : packed) platform::SceneObject::destroy(b->object());
    frame();
    // The cone is free again; the straggler waits out its quarter of a second first.
    const struct {
        // Waits add up: the checks come at about 0, 0.1 and 0.3 s after the space was freed, so
        // the quarter of a second ends between the last two.
        float wait;
        bool back;
    } steps[] = {{0.f, false}, {0.1f, false}, {0.2f, true}};
    for (const auto& step : steps) {
        runFor(step.wait);
        e.judgeResetPos(1000.f);
        const Vec3 at = e.transform().position();
        // Behind the player the straggler is about 30.4 units away, and a spot in the cone is at
        // most 22, so the distance alone tells whether it was moved.
        EXPECT_EQ(glm::length(Vec3{at.x, 0.f, at.z}) < 22.f, step.back) << "after " << step.wait << " s more";
    }
}

// ---- damage intake ------------------------------------------------------------------------

struct IntakeCase {
    const char* name;
    float damage;
    SkillEffectType eff;
    const char* text;
    bool dies;
    // -1 is the value of an enemy that is not stunned, so rows without a stun, and those where the
    // hit kills, expect it unchanged.
    float stunLeft;  // lastDizzTimer after the hit
    float speedMul;
};
void PrintTo(const IntakeCase& c, std::ostream* os) {
    *os << c.name;
}

class DamageIntake : public EnemyTest, public ::testing::WithParamInterface<IntakeCase> {};

// The number is expected in every row, killing hits included, while the stun and the slow-down
// must be left out when the hit kills. The position is read before the hit because the text is
// placed around where the enemy stood.
TEST_P(DamageIntake, TheHitShowsItsNumberLowersHitPointsAndAppliesItsEffectUnlessItKills) {
    const IntakeCase& c = GetParam();
    auto& e = spawn(Vec3{4.f, 0.f, 4.f});  // 20 hit points
    const Vec3 at = e.transform().position();

    e.beAttacked(c.damage, c.eff);

    ASSERT_EQ(seenTexts().size(), 1u);
    const DamageTextSeen& t = seenTexts()[0];
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.type, game::FlyTextType::DamageText);
    EXPECT_EQ(t.sender, static_cast<void*>(&e));
    EXPECT_LE(std::fabs(t.pos.x - at.x), 0.1f + 1e-5f);
    EXPECT_FLOAT_EQ(t.pos.y, at.y);
    EXPECT_LE(std::fabs(t.pos.z - at.z), 0.2f + 1e-5f);
    EXPECT_EQ(e.enemyState == EnemyStates::Die, c.dies);
    if (!c.dies) {
        // The full damage is subtracted even though the text is cut to a whole number: 12.9 shows
        // as 12 but leaves 7.1 of 20.
        EXPECT_FLOAT_EQ(e.nowHp, 20.f - c.damage);
    }
    EXPECT_FLOAT_EQ(e.lastDizzTimer, c.stunLeft);
    EXPECT_FLOAT_EQ(e.moveSpeedMul, c.speedMul);
}

INSTANTIATE_TEST_SUITE_P(
    Enemy, DamageIntake,
    ::testing::Values(
        IntakeCase{"TruncatesTheNumber", 12.9f, SkillEffectType::Empty, "12", false, -1.f, 1.f},
        IntakeCase{"BelowOneShowsZero", 0.6f, SkillEffectType::Empty, "0", false, -1.f, 1.f},
        IntakeCase{"ExactlyZeroLeftKills", 20.f, SkillEffectType::Empty, "20", true, -1.f, 1.f},
        IntakeCase{"StunsASurvivor", 5.f, SkillEffectType::Dizziness, "5", false, 1.f, 1.f},
        IntakeCase{"KillingHitDoesNotStun", 25.f, SkillEffectType::Dizziness, "25", true, -1.f, 1.f},
        IntakeCase{"SlowsASurvivor", 5.f, SkillEffectType::SlowDown, "5", false, -1.f, 0.5f},
        IntakeCase{"KillingHitDoesNotSlow", 30.f, SkillEffectType::SlowDown, "30", true, -1.f, 1.f},
        IntakeCase{"BeatFlyAddsNothing", 5.f, SkillEffectType::BeatFly, "5", false, -1.f, 1.f}),
    [](const ::testing::TestParamInfo<IntakeCase>& row) { return std::string(row.param.name); });

TEST_F(EnemyTest, TheFloatingNumberIsScatteredATenthAcrossAndTwoTenthsInDepth) {
    // With a million hit points the 200 hits of 1 cannot kill, so all the samples come from one
    // living enemy in one place.
    loadEnemyRows({EnemyRow{.id = 1, .hp = 1e6f}});
    auto& e = spawn(Vec3{4.f, 0.f, 4.f});
    const Vec3 at = e.transform().position();
    float maxX = 0.f, maxZ = 0.f;
    for (int i = 0; i < 200; ++i) e.beAttacked(1.f, SkillEffectType::Empty);
    ASSERT_EQ(seenTexts().size(), 200u);
    for (const auto& t : seenTexts()) {
        maxX = std::max(maxX, std::fabs(t.pos.x - at.x));
        maxZ = std::max(maxZ, std::fabs(t.pos.z - at.z));
    }
    EXPECT_LE(maxX, 0.1f + 1e-5f);
    // The lower limits, 80 percent of the allowed scatter, fail if the offset is missing or much
    // too small, which the upper limits alone would let through.
    EXPECT_GT(maxX, 0.08f);
    EXPECT_LE(maxZ, 0.2f + 1e-5f);
    EXPECT_GT(maxZ, 0.16f);
}

TEST_F(EnemyTest, HittingADeadOrPooledEnemyShowsTheNumberAndNothingElse) {
    auto& dead = spawn(Vec3{4.f, 0.f, 0.f});
    dead.beAttacked(100.f, SkillEffectType::Empty);
    auto& pooled = spawn(Vec3{-4.f, 0.f, 0.f});
    pooled.RecycleEnemy();
    // The killing hit has already shown a number, so the list is emptied to leave just the two
    // hits made in the loop.
    seenTexts().clear();
    const auto deaths = battle.deaths.size();
    for (game::EnemyBase* e :
         {static_cast<game::EnemyBase*>(&dead), static_cast<game::EnemyBase*>(&pooled)}) {
        const float hp = e->nowHp;
        const auto state = e->enemyState;
        e->beAttacked(7.f, SkillEffectType::Dizziness);
        EXPECT_FLOAT_EQ(e->nowHp, hp);
        EXPECT_EQ(e->enemyState, state);
        EXPECT_FLOAT_EQ(e->lastDizzTimer, -1.f);
    }
    EXPECT_EQ(seenTexts().size(), 2u);
    EXPECT_EQ(battle.deaths.size(), deaths);
}

// At 40 units the enemy would be brought back at once, so its staying put shows that the stun
// blocks this as well as the chase.
TEST_F(EnemyTest, AStunnedEnemyMakesNoDecisionAndIsNotBroughtBackUntilItsSecondIsOver) {
    auto& e = spawn(Vec3{0.f, 0.f, 40.f});  // far behind: squared distance 1600
    frame();
    e.beAttacked(1.f, SkillEffectType::Dizziness);
    const float navTimer = e.navTimer;
    runFor(0.5f);
    e.doUpdate();
    e.beAttacked(1.f, SkillEffectType::Dizziness);
    EXPECT_FLOAT_EQ(e.lastDizzTimer, 1.f) << "a second stun sets the time back to 1 s, no sum";
    float stunnedFor = 0.f;
    // The limit of 3 s ends the loop even if the stun never runs out; the check after it then
    // reports the wrong duration.
    while (e.lastDizzTimer > 0.f && stunnedFor < 3.f) {
        frame();
        stunnedFor += platform::GameTime::deltaTime();
        e.doUpdate();
        // Holds for the frame in which the stun runs out too: that update only finishes the
        // countdown, and the next one makes the first decision.
        EXPECT_FLOAT_EQ(e.navTimer, navTimer);
        if (e.lastDizzTimer > 0.f) {
            EXPECT_GT(e.transform().position().z, 35.f) << "no teleport while stunned";
        }
    }
    EXPECT_NEAR(stunnedFor, 1.f, 1.f / 60.f + 1e-3f);
    frame();
    e.doUpdate();
    EXPECT_NE(e.navTimer, navTimer) << "decisions resume with the next frame";
    EXPECT_LT(glm::length(e.transform().position()), 20.5f) << "and the straggler comes back";
}

TEST_F(EnemyTest, ASecondSlowDownRestartsTheTwoSecondsInsteadOfStacking) {
    auto& e = spawn(Vec3{6.f, 0.f, 0.f});  // move speed 2
    e.beAttacked(1.f, SkillEffectType::SlowDown);
    EXPECT_FLOAT_EQ(e.navigation->speed(), 1.f);
    runFor(1.5f);
    e.beAttacked(1.f, SkillEffectType::SlowDown);
    EXPECT_FLOAT_EQ(e.moveSpeedMul, 0.5f);
    // The first slow-down would have ended at 2.0 s. At 3.4 s the speed is still halved, so the
    // second hit has replaced that end with its own at 3.5 s; the next wait leads to 3.55 s.
    // Stacked factors would have given 0.25 and a speed of 0.5.
    runFor(1.9f);
    EXPECT_FLOAT_EQ(e.navigation->speed(), 1.f) << "3.4 s after the first, 1.9 s after the second";
    runFor(0.15f);
    EXPECT_FLOAT_EQ(e.navigation->speed(), 2.f);
    EXPECT_FLOAT_EQ(e.moveSpeedMul, 1.f);
}

struct BeatBackCase {
    const char* name;
    Vec3 sourceOffset;  // from the enemy
    bool withSource;
    Vec3 expectedMove;
};
void PrintTo(const BeatBackCase& c, std::ostream* os) {
    *os << c.name;
}

class BeatBack : public EnemyTest, public ::testing::WithParamInterface<BeatBackCase> {};

// A source at (0, 5, 1) is flattened to (0, 0, 1) before its length is taken, so the push is the
// full 0.3 along -z; with the height left in it would be only about 0.06. Straight above, nothing
// remains after flattening, and the enemy must stay put instead of getting a NaN position, which
// EXPECT_NEAR would reject.
TEST_P(BeatBack, KnocksAwayFromTheSourceOnTheGroundPlaneOnly) {
    const BeatBackCase& c = GetParam();
    auto& e = spawn(Vec3{4.f, 0.f, 4.f});
    const Vec3 at = e.transform().position();
    std::vector<game::EffParam> params;
    // The offset is added to the position read back after the spawn, so that any shift made while
    // placing the enemy does not bend the direction.
    if (c.withSource) params.emplace_back(at + c.sourceOffset);
    e.beAttacked(1.f, SkillEffectType::BeatBack, params);
    const Vec3 moved = e.transform().position() - at;
    EXPECT_NEAR(moved.x, c.expectedMove.x, 1e-4f);
    EXPECT_NEAR(moved.y, 0.f, 1e-6f) << "the knock-back never changes the height";
    EXPECT_NEAR(moved.z, c.expectedMove.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Enemy, BeatBack,
    ::testing::Values(BeatBackCase{"AwayFromTheSource", Vec3{-2.f, 0.f, 0.f}, true, Vec3{0.3f, 0.f, 0.f}},
                      BeatBackCase{"SourceAboveIsFlattened", Vec3{0.f, 5.f, 1.f}, true,
                                   Vec3{0.f, 0.f, -0.3f}},
                      BeatBackCase{"SourceStraightAboveMovesNowhere", Vec3{0.f, 3.f, 0.f}, true, Vec3{0.f}},
                      BeatBackCase{"NoSourceMovesNowhere", Vec3{0.f}, false, Vec3{0.f}}),
    [](const ::testing::TestParamInfo<BeatBackCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace enemytest

namespace enemytest {
namespace {

TEST_F(EnemyTest, ASlowedEnemyComesBackFromThePoolAtFullSpeed) {
    auto& e = spawn(Vec3{6.f, 0.f, 0.f});  // move speed 2
    e.beAttacked(1.f, SkillEffectType::SlowDown);
    ASSERT_FLOAT_EQ(e.navigation->speed(), 1.f);
    e.beAttacked(1e9f, SkillEffectType::Empty);  // dies while slowed and goes back to the pool
    ASSERT_FALSE(e.object().activeSelf());
    // Takes the object out of the pool again, which also proves that the killed enemy was returned
    // under this key. initCfg then starts its second life.
    ASSERT_EQ(game::GameObjectPool::Instance().GetObj("Enemy1"), &e.object());
    e.initCfg(1, 1.f, 1.f);
    EXPECT_FLOAT_EQ(e.navigation->speed(), 2.f);
    EXPECT_FLOAT_EQ(e.moveSpeedMul, 1.f);
    // Longer than the 2 s a slow-down lasts, so an end still pending from the first life would
    // fall inside this wait and must not change the speed.
    runFor(2.5f);
    EXPECT_FLOAT_EQ(e.navigation->speed(), 2.f);
}

TEST_F(EnemyTest, AStragglerWhoseNewSpotIsOffTheMeshIsPutThereAllTheSame) {
    // The walkable area ends 40 units out; the player stands beyond it facing +x, so every spot
    // the straggler can be sent to lies off the mesh and its agent refuses the warp.
    player->transform().setPosition(Vec3{50.f, 0.f, 0.f});
    role->transform().setLocalEulerAngles(Vec3{0.f, 90.f, 0.f});
    auto& e = spawn(Vec3{-30.f, 0.f, 0.f});
    // The nearest spot in the cone is 15 * cos(45°) = 10.6 ahead of the player, at x = 60.6, well
    // past the edge at 40. The distance and angle limits are those for spots on the mesh, so the
    // fallback has to use the drawn spot itself and not a nearby walkable point.
    for (int i = 0; i < 10; ++i) {
        e.judgeResetPos(1000.f);
        const Vec3 d = e.transform().position() - player->transform().position();
        const float dist = std::sqrt(d.x * d.x + d.z * d.z);
        EXPECT_GE(dist, 15.f - 0.05f);
        EXPECT_LE(dist, 20.f + 0.05f);
        EXPECT_LE(std::fabs(glm::degrees(std::atan2(-d.z, d.x))), 45.5f);
    }
}

}  // namespace
}  // namespace enemytest
