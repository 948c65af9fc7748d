// The charger: the wind-up fixes a horizontal dash line towards the player; the dash runs along
// it at four times the charger's speed, hits at the first frame within reach or ends after a
// second, and the recovery returns it to Move.
#include <string>

#include "enemies/Enemy9.h"
#include "enemies/MultiPhaseFixture.h"

namespace enemytest {
namespace {

using game::Enemy9;
using game::EnemyStates;
using platform::GameTime;

// The condition the charger is put in before its decision; Free leaves it as spawned.
enum class ChargerSetup { Free, Cooling, Throttled, WindingUp, Recovering };
// What a single judgeBehavior() call is expected to do. Nothing means that state, timers,
// destination and facing all stay as they were.
enum class ChargerOutcome { WindUp, BackOff, Chase, Nothing };

struct ChargerCase {
    const char* name;
    float sqrDistance;  // safe distance 3 (9), attack range 8 (64)
    ChargerSetup setup;
    ChargerOutcome outcome;
};
// Listings and failure traces name the row.
void PrintTo(const ChargerCase& c, std::ostream* os) {
    *os << c.name;
}

class ChargerDecision : public PhaseTest, public ::testing::WithParamInterface<ChargerCase> {};

// Makes one decision with the row's squared distance and compares the charger with a snapshot
// taken just before. The distance is passed in and need not match the scene: the player really
// stands at a squared distance of 20 (2 across, 4 along z), which matters just for directions and
// destinations.
TEST_P(ChargerDecision, DistanceAndCooldownChooseTheWindUpBackingOffOrTheChase) {
    const ChargerCase& c = GetParam();
    const Vec3 at{0.f, 0.f, 7.f};
    auto& e = spawn<Enemy9>(at, 9);
    frame();
    frame();
    // No frame runs between here and the checks, so the timers can be compared with exact offsets
    // from this time.
    const float now = GameTime::time();
    // Both timers hold the game time at which the action is allowed again, so a value one second
    // ahead blocks it.
    if (c.setup == ChargerSetup::Cooling) e.attackTimer = now + 1.f;
    if (c.setup == ChargerSetup::Throttled) e.navTimer = now + 1.f;
    if (c.setup == ChargerSetup::WindingUp || c.setup == ChargerSetup::Recovering) {
        // The state is set directly here, without the decision that would normally raise this
        // flag, so the flag is raised by hand.
        e.isAttacking = true;
        e.setEnemyState(c.setup == ChargerSetup::WindingUp ? EnemyStates::PreAttack
                                                           : EnemyStates::AfterAttack);
    }
    const Vec3 target{2.f, 0.f, 3.f};
    player->transform().setPosition(target);
    const auto before = e.enemyState;
    const float attackTimer = e.attackTimer, navTimer = e.navTimer;
    const Vec3 destBefore = e.navigation->destination();
    const Vec3 forwardBefore = e.transform().forward();

    e.judgeBehavior(c.sqrDistance);

    const Vec3 dest = e.navigation->destination();
    const Vec3 toTarget = glm::normalize(target - at);
    switch (c.outcome) {
        case ChargerOutcome::WindUp:
            EXPECT_EQ(e.enemyState, EnemyStates::PreAttack);
            EXPECT_TRUE(e.isAttacking);
            // The four-second cooldown counts from the start of the wind-up, not from the end of
            // the dash.
            EXPECT_FLOAT_EQ(e.attackTimer, now + 4.f);
            EXPECT_NEAR(glm::length(e.attackDirection - toTarget), 0.f, 1e-4f);
            EXPECT_FALSE(e.navigation->hasPath()) << "the wind-up stands still";
            break;
        case ChargerOutcome::BackOff: {
            EXPECT_EQ(e.enemyState, EnemyStates::Move);
            EXPECT_FALSE(e.isAttacking);
            // Backing off holds its destination half a second longer than a chase does before the
            // next refresh.
            EXPECT_FLOAT_EQ(e.navTimer, now + e.navRefreshTime + 0.5f);
            // The retreat point lies on the line from the player through the charger, on the
            // charger's side, between the safe distance 3 and the attack range 8 from the player.
            const Vec3 out = dest - target;
            const float r = glm::length(out);
            EXPECT_GE(r, 3.f - 1e-3f);
            EXPECT_LE(r, 8.f + 1e-3f);
            EXPECT_NEAR(glm::dot(out / r, -toTarget), 1.f, 1e-3f);
            break;
        }
        case ChargerOutcome::Chase:
            EXPECT_EQ(e.enemyState, EnemyStates::Move);
            EXPECT_NEAR(glm::length(dest - target), 0.f, 1e-4f);
            EXPECT_FLOAT_EQ(e.navTimer, now + e.navRefreshTime);
            break;
        case ChargerOutcome::Nothing:
            EXPECT_EQ(e.enemyState, before);
            EXPECT_FLOAT_EQ(e.attackTimer, attackTimer);
            EXPECT_FLOAT_EQ(e.navTimer, navTimer);
            EXPECT_NEAR(glm::length(dest - destBefore), 0.f, 1e-4f);
            EXPECT_NEAR(glm::length(e.transform().forward() - forwardBefore), 0.f, 1e-5f) << "no turning";
            break;
    }
    const bool inRange = c.sqrDistance < 64.f;
    // Chase rows are out of range and Nothing rows have their unchanged facing checked above, so
    // neither is tested for turning to the player.
    if (inRange && (c.outcome == ChargerOutcome::WindUp || c.outcome == ChargerOutcome::BackOff)) {
        EXPECT_NEAR(glm::dot(e.transform().forward(), toTarget), 1.f, 1e-3f)
            << "in range it faces the player";
    }
}

// The rows pin both borders. A squared distance of 9 already winds up while 8.99 backs off, and 64
// already counts as out of range while 63.9 does not. At 30 the cooldown alone turns a wind-up
// into backing off.
INSTANTIATE_TEST_SUITE_P(
    Charger, ChargerDecision,
    ::testing::Values(
        ChargerCase{"ExactlyThreeUnitsWindsUp", 9.f, ChargerSetup::Free, ChargerOutcome::WindUp},
        ChargerCase{"JustInsideThreeUnitsBacksOff", 8.99f, ChargerSetup::Free, ChargerOutcome::BackOff},
        ChargerCase{"CoolingDownBacksOff", 30.f, ChargerSetup::Cooling, ChargerOutcome::BackOff},
        ChargerCase{"JustInsideRangeWindsUp", 63.9f, ChargerSetup::Free, ChargerOutcome::WindUp},
        ChargerCase{"ExactlyAtRangeChases", 64.f, ChargerSetup::Free, ChargerOutcome::Chase},
        ChargerCase{"OutOfRangeThrottledWaits", 80.f, ChargerSetup::Throttled, ChargerOutcome::Nothing},
        ChargerCase{"WindingUpNeitherTurnsNorMoves", 30.f, ChargerSetup::WindingUp, ChargerOutcome::Nothing},
        ChargerCase{"RecoveringNeitherTurnsNorMoves", 30.f, ChargerSetup::Recovering,
                    ChargerOutcome::Nothing},
        ChargerCase{"RecoveringOutOfRangeStaysPut", 80.f, ChargerSetup::Recovering, ChargerOutcome::Nothing}),
    [](const ::testing::TestParamInfo<ChargerCase>& row) { return std::string(row.param.name); });

TEST_F(PhaseTest, TheDashKeepsTheHorizontalLineFixedAtTheWindUpWhateverThePlayerDoes) {
    auto& e = fromTemplate<Enemy9>(9, Vec3{0.f, 0.f, 0.f});
    frame();
    player->transform().setPosition(Vec3{3.f, 1.f, 4.f});  // above the ground: the line stays level
    // 26 is the squared distance to the player, 9 + 1 + 16. With the height dropped the line is
    // (3, 0, 4) / 5 = (0.6, 0, 0.8).
    e.judgeBehavior(26.f);
    ASSERT_EQ(e.enemyState, EnemyStates::PreAttack);
    EXPECT_NEAR(glm::length(e.attackDirection - Vec3{0.6f, 0.f, 0.8f}), 0.f, 1e-5f);

    player->transform().setPosition(Vec3{-6.f, 0.f, 1.f});  // the player runs off to the other side
    // Called by hand to end the wind-up at once, after the player has moved, so a dash that aimed
    // again here would go the wrong way.
    e.preAttackEnd();
    ASSERT_EQ(e.enemyState, EnemyStates::Attack);
    EXPECT_FLOAT_EQ(e.navigation->speed(), 2.2f * 4.f);
    EXPECT_TRUE(e.chongciParticle->activeSelf());
    const Vec3 start = e.transform().position();
    int dashFrames = 0;
    // The cap of 200 frames ends the loop if the dash never does; the frame count check below then
    // fails.
    while (e.enemyState == EnemyStates::Attack && dashFrames < 200) {
        frame();
        e.doUpdate();
        ++dashFrames;
    }
    const Vec3 run = e.transform().position() - start;
    EXPECT_NEAR(glm::dot(glm::normalize(run), Vec3{0.6f, 0.f, 0.8f}), 1.f, 1e-3f);
    // 2.2 * 4 = 8.8 units per second for one second. The tolerance of 0.6 is about four frames of
    // travel at 60 frames a second.
    EXPECT_NEAR(glm::length(run), 8.8f, 0.6f) << "a second at four times its speed";
    EXPECT_NEAR(static_cast<float>(dashFrames), 60.f, 2.f);
    EXPECT_EQ(e.enemyState, EnemyStates::AfterAttack);
    EXPECT_TRUE(battle.hits.empty());
    EXPECT_FALSE(e.chongciParticle->activeSelf());
    EXPECT_FLOAT_EQ(e.navigation->speed(), 2.2f);
    EXPECT_TRUE(e.isAttacking) << "until the recovery clip ends";
    e.attackAnimEnd();
    EXPECT_EQ(e.enemyState, EnemyStates::Move);
    EXPECT_FALSE(e.isAttacking);
}

struct ContactCase {
    const char* name;
    float sqrDistance;  // DamageRange 1.5: 2.25
    bool expectHit;
};
void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

class ChargerContact : public PhaseTest, public ::testing::WithParamInterface<ContactCase> {};

// Starts a dash by hand, then makes one decision with the row's squared distance. A hit has to end
// the dash within that same call and restore the normal speed; a miss has to leave the dash
// running.
TEST_P(ChargerContact, ADashHitsAtTheFirstFrameWithinReachOnceAndRecoversAtOnce) {
    const ContactCase& c = GetParam();
    auto& e = fromTemplate<Enemy9>(9, Vec3{0.f, 0.f, 0.f});
    frame();
    // The line is normally fixed by the decision that starts the wind-up. That decision is skipped
    // here, so the direction must be set before preAttackEnd() starts the dash.
    e.attackDirection = Vec3{0.f, 0.f, 1.f};
    e.isAttacking = true;
    e.setEnemyState(EnemyStates::PreAttack);
    e.preAttackEnd();
    frame();

    e.judgeBehavior(c.sqrDistance);

    if (c.expectHit) {
        ASSERT_EQ(battle.hits.size(), 1u);
        EXPECT_FLOAT_EQ(battle.hits[0], 12.f);
        EXPECT_EQ(e.enemyState, EnemyStates::AfterAttack);
        EXPECT_FALSE(e.chongciParticle->activeSelf());
        EXPECT_FLOAT_EQ(e.navigation->speed(), 2.2f);
        EXPECT_FLOAT_EQ(e.speedRate, 1.f);
        // The charger is recovering now, so even a distance of 0 must not hurt the player again.
        for (int i = 0; i < 5; ++i) e.judgeBehavior(0.f);
        EXPECT_EQ(battle.hits.size(), 1u) << "a dash hits at most once";
    } else {
        EXPECT_TRUE(battle.hits.empty());
        EXPECT_EQ(e.enemyState, EnemyStates::Attack);
        // The dash clock starts at 1 second and judgeBehavior() takes off one frame's time per
        // call. The frame() before it does not lower the clock.
        EXPECT_NEAR(e.lastChongfengTimer, 1.f - GameTime::deltaTime(), 1e-5f);
        EXPECT_FLOAT_EQ(e.speedRate, 4.f);
    }
}

// The reach includes its border, 1.5 * 1.5 = 2.25, unlike the attack range, where the exact border
// is already outside.
INSTANTIATE_TEST_SUITE_P(Charger, ChargerContact,
                         ::testing::Values(ContactCase{"Touching", 0.f, true},
                                           ContactCase{"JustInsideReach", 2.2f, true},
                                           ContactCase{"ExactlyAtReach", 2.25f, true},
                                           ContactCase{"JustBeyondReach", 2.3f, false}),
                         [](const ::testing::TestParamInfo<ContactCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(PhaseTest, ADeadPlayerIsNotHurtByADashThatStillEnds) {
    auto& e = fromTemplate<Enemy9>(9, Vec3{0.f, 0.f, 0.f});
    frame();
    // A squared distance of 1 is well within reach, so contact still ends the dash; just the
    // damage is left out.
    battle.alive = false;
    e.isAttacking = true;
    e.setEnemyState(EnemyStates::PreAttack);
    e.preAttackEnd();
    e.judgeBehavior(1.f);
    EXPECT_TRUE(battle.hits.empty());
    EXPECT_EQ(e.enemyState, EnemyStates::AfterAttack);
}

// Plays a whole attack through the charger's own clips, where the tests above call the phase ends
// by hand, and measures how long each phase lasts.
class ChargerCycle : public PhaseTest {
protected:
    // The times start at -1, so a phase that is never reached comes out negative and fails the
    // lower bounds in the tests.
    struct Cycle {
        float windUp = -1.f;    // seconds from the decision to the dash
        float dash = -1.f;      // seconds of the dash
        float recovery = -1.f;  // seconds from the dash's end to Move
        bool laneDuringWindUp = false;
        bool laneAfter = true;
    };
    // From the decision to the end of the recovery, driven by the charger's clips; sidestep
    // moves the player this far to the side at the start of the wind-up.
    Cycle run(Enemy9& e, float sidestep) {
        Cycle out;
        platform::SceneObject* lane = nullptr;
        for (platform::Transform* t : e.transform().children())
            if (t->object().name() == "DashLane") lane = &t->object();
        // An ASSERT cannot be used in a function that returns a value, so the run goes on without
        // a lane and the later uses check for null.
        EXPECT_NE(lane, nullptr);
        frame();
        e.doUpdate();
        EXPECT_EQ(e.enemyState, EnemyStates::PreAttack);
        const Vec3 p = player->transform().position();
        // The player moves after the decision, when the dash line is already fixed, so a sidestep
        // takes them off the line.
        player->transform().setPosition(p + Vec3{sidestep, 0.f, 0.f});
        const float start = GameTime::time();
        float dashAt = -1.f, endAt = -1.f;
        // Each round runs a frame, reads the state and then steps the controller. A change made by
        // doUpdate() is therefore seen one frame later, which the tolerances of the tests allow
        // for. The limit of five seconds of game time stops a cycle that never finishes.
        while (GameTime::time() - start < 5.f) {
            frame();
            if (e.enemyState == EnemyStates::PreAttack && lane && lane->activeSelf())
                out.laneDuringWindUp = true;
            // The test for a negative value keeps the first frame in which the phase was seen.
            if (dashAt < 0.f && e.enemyState == EnemyStates::Attack) dashAt = GameTime::time();
            if (endAt < 0.f && e.enemyState == EnemyStates::AfterAttack) endAt = GameTime::time();
            // Leaves before doUpdate(), so the charger makes no new decision that could disturb
            // what is read after the loop.
            if (e.enemyState == EnemyStates::Move && !e.isAttacking) {
                out.recovery = GameTime::time() - endAt;
                break;
            }
            e.doUpdate();
        }
        frame();
        out.laneAfter = lane && lane->activeSelf();
        out.windUp = dashAt - start;
        out.dash = endAt - dashAt;
        return out;
    }
};

TEST_F(ChargerCycle, APlayerWhoStepsOffTheLaneDuringTheWindUpIsMissed) {
    auto& e = fromTemplate<Enemy9>(9, Vec3{0.f, 0.f, 0.f});
    player->transform().setPosition(Vec3{0.f, 0.f, 6.f});
    // The lane runs along z, so a sidestep of 3 keeps the player at least 3 units from the dash,
    // twice the reach of 1.5.
    const Cycle c = run(e, 3.f);
    EXPECT_TRUE(battle.hits.empty());
    EXPECT_TRUE(c.laneDuringWindUp) << "the lane shows where the dash will go";
    EXPECT_FALSE(c.laneAfter);
    EXPECT_GE(c.windUp, 0.6f) << "time to see it coming";
    // With nobody to hit, the dash lasts its full second.
    EXPECT_NEAR(c.dash, 1.f, 0.05f);
    EXPECT_GT(c.recovery, 0.3f);
}

TEST_F(ChargerCycle, APlayerWhoStaysOnTheLaneIsHitOnceAndTheDashStopsThere) {
    auto& e = fromTemplate<Enemy9>(9, Vec3{0.f, 0.f, 0.f});
    player->transform().setPosition(Vec3{0.f, 0.f, 6.f});
    const Cycle c = run(e, 0.f);
    ASSERT_EQ(battle.hits.size(), 1u);
    EXPECT_FLOAT_EQ(battle.hits[0], 12.f);
    EXPECT_EQ(battle.hitKinds[0], 9);
    // The player is 6 units away and the reach is 1.5, so contact comes after about 4.5 units,
    // roughly 0.51 s at 8.8 units per second.
    EXPECT_LT(c.dash, 0.8f) << "ends at the hit";
    EXPECT_FALSE(c.laneAfter);
    // The charger stops where it made contact, within the reach of 1.5 and a small margin, and
    // does not run on through the player.
    EXPECT_LT(glm::length(e.transform().position() - Vec3{0.f, 0.f, 6.f}), 1.6f);
}

}  // namespace
}  // namespace enemytest
