// The miner's shell: its scatter at launch, the bounce at the first floor contact, the explosion
// at the second, and a touch on the player in either flight.
#include <string>

#include "content/GameLayers.h"
#include "enemies/KuangSBullet.h"
#include "enemies/MultiPhaseFixture.h"
#include "platform/physics/Physics.h"

namespace enemytest {
namespace {

using game::KuangSBullet;
using platform::GameTime;

// Takes the miner's shell from its pool, launches it, then checks what a physics step makes of it.
// The single-step tests overwrite the launch velocity and bulletState so that one frame reaches a
// chosen branch, while ShellFlight at the end leaves launch and gravity alone and follows whole
// flights. Results are read from four places: the shell's own state and velocity, the hits
// recorded in battle, the burst effects in the loose-object group, and the pool count that shows
// the shell was given back.
class ShellTest : public PhaseTest {
protected:
    KuangSBullet& makeShell() {
        platform::SceneObject* obj = game::GameObjectPool::Instance().GetOrCreate(
            game::NodePoolNameConst::Enemy_7_Bullet, content::kMinerShellPath);
        EXPECT_NE(obj, nullptr);
        return *obj->getComponent<KuangSBullet>();
    }
    // A shell placed by hand, gravity off, so that one physics step shows exactly one decision.
    KuangSBullet& placeShell(const Vec3& pos, const Vec3& velocity, int state) {
        KuangSBullet& s = makeShell();
        // initBullet comes first because it sets velocity, gravity and bulletState itself; the
        // three overrides below would be lost if they preceded it. The 6 is the damage the hurt
        // checks look for.
        s.initBullet(pos, Vec3{0.f, 0.f, 1.f}, Vec3{0.f, 0.f, 1.f}, 6.f);
        s.rb->setUseGravity(false);
        s.rb->setVelocity(velocity);
        s.bulletState = state;
        return s;
    }
    // Inactive alone is not enough: the shell must also be the one object waiting under its pool
    // name, so this suits tests that use a single shell.
    bool recycled(const KuangSBullet& s) const {
        return !s.object().activeSelf() &&
               game::GameObjectPool::Instance().GetObjCount(game::NodePoolNameConst::Enemy_7_Bullet) == 1;
    }
};

// Replays the random draws to predict the launch. The test draws four numbers from seed 42,
// reseeds, and lets initBullet draw the same four, so it also pins the order x, y, z, speed: a
// launch that drew in another order or drew an extra number earlier would miss the expected
// velocity.
TEST_F(ShellTest, TheLaunchScattersTheDirectionPerAxisThenTheSpeed) {
    platform::Random::seed(42);
    const float rx = platform::Random::range(-0.1f, 0.1f);
    const float ry = platform::Random::range(-0.1f, 0.1f);
    const float rz = platform::Random::range(-0.1f, 0.1f);
    const float rs = platform::Random::range(-1.f, 1.f);
    platform::Random::seed(42);
    KuangSBullet& s = makeShell();
    // The flight direction and the aim differ on purpose: the velocity must come from the first
    // and the facing from the second, whose length of 4 must not matter.
    s.initBullet(Vec3{1.f, 1.3f, 2.f}, Vec3{0.f, 0.6f, 0.8f}, Vec3{4.f, 0.f, 0.f}, 7.f);

    // The scattered vector is normalized before the speed is applied, so the axis scatter changes
    // only the direction and the speed stays between 9 and 11.
    const Vec3 expected = glm::normalize(Vec3{rx, 0.6f + ry, 0.8f + rz}) * (10.f + rs);
    EXPECT_NEAR(glm::length(s.rb->velocity() - expected), 0.f, 1e-4f);
    EXPECT_TRUE(s.rb->useGravity()) << "the shell falls";
    EXPECT_NEAR(glm::length(s.transform().position() - Vec3{1.f, 1.3f, 2.f}), 0.f, 1e-5f);
    EXPECT_NEAR(glm::dot(s.transform().forward(), Vec3{1.f, 0.f, 0.f}), 1.f, 1e-4f) << "faces along the aim";
    EXPECT_EQ(s.transform().parent(), &group->transform());
    EXPECT_FLOAT_EQ(s.damage, 7.f);
    EXPECT_EQ(s.bulletState, 1);
    EXPECT_EQ(s.object().layer(), content::GameLayers::kEnemyBullet);
}

enum class FloorOutcome { FliesOn, Bounces, Explodes };

struct FloorCase {
    const char* name;
    // 1 until the first floor contact, 2 after the bounce.
    int state;
    float height;
    // Measured in three dimensions to the player's position on the ground, so the shell's height
    // is part of it.
    float playerSqrDistance;  // from the shell at the moment of the step
    bool playerAlive;
    FloorOutcome outcome;
    bool expectHurt;
};
// Listings and failure traces name the row.
void PrintTo(const FloorCase& c, std::ostream* os) {
    *os << c.name;
}

class ShellFloor : public ShellTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(ShellFloor, BelowTheFloorHeightTheFirstContactBouncesAndTheSecondExplodes) {
    const FloorCase& c = GetParam();
    const Vec3 at{0.f, c.height, 0.f};
    // The player beside the shell (out of touch when far enough), on the ground.
    const float dx = std::sqrt(std::max(0.f, c.playerSqrDistance - c.height * c.height));
    // dx is the horizontal leg of that distance: for 0.69 at height 0.29 it is sqrt(0.69 -
    // 0.0841), about 0.778. The max keeps the root real if the height alone exceeds the distance.
    player->transform().setPosition(Vec3{dx, 0.f, 0.f});
    battle.alive = c.playerAlive;
    KuangSBullet& s = placeShell(at, Vec3{3.f, -4.f, 2.f}, c.state);

    // The decision uses the position held before the step moves the shell. At height 0.3 with a
    // fall speed of 4, the step would bring it to 0.22, yet that row expects it to fly on.
    frame(0.02f);

    EXPECT_EQ(battle.hits.size(), c.expectHurt ? 1u : 0u);
    if (c.expectHurt && !battle.hits.empty()) {
        EXPECT_FLOAT_EQ(battle.hits[0], 6.f);
    }
    switch (c.outcome) {
        case FloorOutcome::FliesOn:
            EXPECT_TRUE(s.object().activeSelf());
            EXPECT_EQ(s.bulletState, c.state);
            EXPECT_NEAR(glm::length(s.rb->velocity() - Vec3{3.f, -4.f, 2.f}), 0.f, 1e-5f);
            break;
        case FloorOutcome::Bounces:
            EXPECT_TRUE(s.object().activeSelf());
            EXPECT_EQ(s.bulletState, 2);
            EXPECT_NEAR(glm::length(s.rb->velocity() - Vec3{1.8f, 2.4f, 1.2f}), 0.f, 1e-5f)
                << "the vertical part reverses, all three scale by 0.6";
            EXPECT_EQ(activeInGroup(game::NodePoolNameConst::Enemy_3_Bullet_Eff), 0);
            break;
        case FloorOutcome::Explodes: {
            EXPECT_TRUE(recycled(s));
            // The shell has no burst name of its own: its effect is looked up under the Enemy_3
            // name.
            platform::SceneObject* eff = firstActiveInGroup(game::NodePoolNameConst::Enemy_3_Bullet_Eff);
            ASSERT_NE(eff, nullptr) << "the burst shows, whoever is hurt";
            EXPECT_NEAR(glm::length(eff->transform().position() - at), 0.f, 1e-4f);
            break;
        }
    }
}

// The rows sit on either side of two strict limits: height 0.29 acts and 0.3 does not, squared
// distance 0.69 hurts and 0.7 does not. In the last row 0.6 is within reach, so only the player's
// death prevents the hit.
INSTANTIATE_TEST_SUITE_P(
    Shell, ShellFloor,
    ::testing::Values(
        FloorCase{"FirstContactBounces", 1, 0.29f, 25.f, true, FloorOutcome::Bounces, false},
        FloorCase{"AtTheFloorHeightFliesOn", 1, 0.3f, 25.f, true, FloorOutcome::FliesOn, false},
        FloorCase{"AfterTheBounceAtTheFloorHeightFliesOn", 2, 0.3f, 25.f, true, FloorOutcome::FliesOn, false},
        FloorCase{"SecondContactExplodesAndHurtsWithinReach", 2, 0.29f, 0.69f, true, FloorOutcome::Explodes,
                  true},
        FloorCase{"SecondContactAtTheEdgeOfTheReachHurtsNobody", 2, 0.29f, 0.7f, true, FloorOutcome::Explodes,
                  false},
        FloorCase{"SecondContactFarFromThePlayer", 2, 0.1f, 9.f, true, FloorOutcome::Explodes, false},
        FloorCase{"SecondContactNextToADeadPlayer", 2, 0.1f, 0.6f, false, FloorOutcome::Explodes, false}),
    [](const ::testing::TestParamInfo<FloorCase>& row) { return std::string(row.param.name); });

// The bounce turns the fall of 1 into a rise of 0.6, which lifts the shell only 0.012 in a step of
// 0.02 s. From 0.1 it is still far below 0.3, so the next step counts as the second contact.
TEST_F(ShellTest, AShellStillBelowTheFloorOnTheStepAfterItsBounceExplodesThere) {
    player->transform().setPosition(Vec3{10.f, 0.f, 0.f});
    KuangSBullet& s = placeShell(Vec3{0.f, 0.1f, 0.f}, Vec3{0.f, -1.f, 0.f}, 1);
    frame(0.02f);
    ASSERT_EQ(s.bulletState, 2);
    ASSERT_TRUE(s.object().activeSelf());
    frame(0.02f);
    EXPECT_TRUE(recycled(s));
    EXPECT_EQ(activeInGroup(game::NodePoolNameConst::Enemy_3_Bullet_Eff), 1);
}

struct TouchCase {
    const char* name;
    int state;
    bool playerAlive;
};
void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.name;
}

class ShellTouch : public ShellTest, public ::testing::WithParamInterface<TouchCase> {};

// With no velocity and no gravity the shell stays at 0.8, above the floor limit, so only the touch
// can end it. The squared distance to the player's feet is 0.64, inside the 0.7 reach, so an
// explosion wrongly added to the touch would show up as a second hit.
TEST_P(ShellTouch, TouchingThePlayerHurtsOnceShowsTheBurstAndEndsTheShell) {
    const TouchCase& c = GetParam();
    battle.alive = c.playerAlive;
    // At the player's chest: in touch, and within the explosion's reach of the player's feet.
    KuangSBullet& s = placeShell(Vec3{0.f, 0.8f, 0.f}, Vec3{0.f, 0.f, 0.f}, c.state);
    frame(0.02f);
    EXPECT_EQ(battle.hits.size(), c.playerAlive ? 1u : 0u);
    // A dead player still stops the shell and sets off the burst; only the hit is left out.
    EXPECT_TRUE(recycled(s));
    EXPECT_EQ(activeInGroup(game::NodePoolNameConst::Enemy_3_Bullet_Eff), 1);
    runFor(0.2f, 0.02f);
    EXPECT_EQ(battle.hits.size(), c.playerAlive ? 1u : 0u) << "no explosion follows";
}

INSTANTIATE_TEST_SUITE_P(Shell, ShellTouch,
                         ::testing::Values(TouchCase{"InTheFirstFlight", 1, true},
                                           TouchCase{"AfterTheBounce", 2, true},
                                           TouchCase{"ADeadPlayer", 1, false}),
                         [](const ::testing::TestParamInfo<TouchCase>& row) {
                             return std::string(row.param.name);
                         });

// The shell starts at the centre of the rock's sphere and rests there for five steps. The player
// is moved 10 units away so that no touch can be his.
TEST_F(ShellTest, AnythingButThePlayerIsFlownThrough) {
    player->transform().setPosition(Vec3{10.f, 0.f, 0.f});
    auto& rock = platform::SceneObject::create("Rock");
    rock.addComponent<platform::Collider>(platform::ShapeDef::sphere(1.f, Vec3{0.f, 1.f, 0.f}));
    KuangSBullet& s = placeShell(Vec3{0.f, 1.f, 0.f}, Vec3{0.f, 0.f, 0.f}, 1);
    runFor(0.1f, 0.02f);
    EXPECT_TRUE(s.object().activeSelf());
    EXPECT_TRUE(battle.hits.empty());
}

class ShellFlight : public ShellTest {
protected:
    struct Flight {
        // Negative means no bounce seen yet. Flights start at z 0 and head towards +z, so a real
        // bounce lies above it.
        float bounceZ = -1.f;
        Vec3 end{0.f};
        float seconds = 0.f;
        bool ended = false;
    };
    // A shell launched level from chest height under gravity, with the run's seed fixed.
    Flight fly(const Vec3& playerAt, uint64_t seed) {
        player->transform().setPosition(playerAt);
        // Seeding right before the launch makes the scatter, and with it the whole path,
        // repeatable for the same seed.
        platform::Random::seed(seed);
        KuangSBullet& s = makeShell();
        s.initBullet(Vec3{0.f, 1.3f, 0.f}, Vec3{0.f, 0.f, 1.f}, Vec3{0.f, 0.f, 1.f}, 6.f);
        Flight f;
        const float start = GameTime::time();
        // The limit of 5 s keeps a shell that never bursts from hanging the test; ended then stays
        // false.
        while (GameTime::time() - start < 5.f) {
            // Kept from before the step, because the shell bursts where it stood then, and once it
            // is back in the pool its position no longer describes the flight.
            const Vec3 p = s.transform().position();
            frame(0.02f);
            if (f.bounceZ < 0.f && s.bulletState == 2) f.bounceZ = s.transform().position().z;
            if (!s.object().activeSelf()) {
                f.end = p;
                f.ended = true;
                break;
            }
        }
        f.seconds = GameTime::time() - start;
        return f;
    }
};

TEST_F(ShellFlight, AShellBouncesOnceAndBurstsFartherOnHurtingOnlyAPlayerWithinReach) {
    // A shell that sinks deep into the floor at its first contact is still below it on the next
    // step and bursts there; look for a seed whose shell skips on.
    uint64_t skipping = 0;
    // After the loop this holds the flight of the chosen seed, the reference for the two runs with
    // a player nearby.
    Flight free;
    for (uint64_t seed = 1; seed <= 20 && !skipping; ++seed) {
        // With the player 30 units to the side, neither a touch nor the explosion's reach can
        // affect the flight.
        free = fly(Vec3{30.f, 0.f, 0.f}, seed);
        ASSERT_TRUE(free.ended) << "gravity brings the second floor contact about";
        ASSERT_GT(free.bounceZ, 2.f) << "every shell bounces before it bursts";
        EXPECT_GE(free.end.z, free.bounceZ - 1e-4f);
        EXPECT_LT(free.seconds, 2.f);
        // More than one unit past the bounce means the shell really left the floor instead of
        // bursting on the following step.
        if (free.end.z > free.bounceZ + 1.f) skipping = seed;
    }
    ASSERT_NE(skipping, 0u) << "most shells skip on after their bounce";
    EXPECT_TRUE(battle.hits.empty());

    // The same flight with the player beside the burst: 0.75 units hurts, 0.9 does not.
    for (float side : {0.75f, 0.9f}) {
        battle.hits.clear();
        // The same seed repeats the path, so the player can be placed beside a burst point known
        // in advance.
        const Flight f = fly(Vec3{free.end.x + side, 0.f, free.end.z}, skipping);
        ASSERT_TRUE(f.ended);
        EXPECT_NEAR(glm::length(f.end - free.end), 0.f, 1e-3f);
        // The limit is sqrt(0.7), about 0.837. At 0.75 the square is 0.5625, and a burst below
        // height 0.3 adds less than 0.09, which stays under 0.7; at 0.9 the square is already
        // 0.81.
        EXPECT_EQ(battle.hits.size(), side < 0.84f ? 1u : 0u) << "player " << side << " units from the burst";
    }
}

}  // namespace
}  // namespace enemytest
