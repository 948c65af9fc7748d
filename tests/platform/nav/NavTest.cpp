/*
 * Drives the navigation mesh through real engine frames and judges it by where objects end up, how
 * many tiles and flow fields exist and what calls return. The mesh and the engine are global
 * state, so the fixtures reset both before and after a test, and a test must not rely on what
 * another built. The usual path is to lay ground and obstacles, create agents, run one frame so
 * that they join the mesh, give destinations or velocities, run more frames and read the
 * transforms back. The pack tests add many agents chasing one target, and the parameterised one
 * sends files of chasers round several obstacle shapes. Tolerances are in world units and leave
 * room for the mesh's cells and for agents standing side by side.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/nav/Nav.h"
#include "platform/scene/SceneObject.h"
#include "support/LogCapture.h"

using namespace platform;

namespace {

// Holds no members: the helpers are static because the state they work on lives in the engine and
// the mesh. That also lets a lambda or a derived fixture call them.
class NavTest : public ::testing::Test {
protected:
    // The mesh is installed on a freshly reset engine and has no tiles yet, so a test lays its own
    // ground. An agent made before that stays off the mesh.
    void SetUp() override {
        Engine::reset();
        NavMesh::install();
    }
    void TearDown() override {
        Engine::reset();
        NavMesh::clear();
    }

    // The box is centred on the origin, so 48 covers -24 to 24 on x and z. Building the pending
    // tiles here means the ground is whole on return, with no frames run. An obstacle made before
    // this call is cut out in the first build; one made after it queues its tile for another
    // build.
    static void ground(float size) {
        NavMesh::growBox(size, size);
        NavMesh::buildAllPending();
    }
    // The extents are halves: {3, 2, 3} at the origin blocks a square from -3 to 3 on x and z.
    static SceneObject& obstacle(Vec3 at, Vec3 half) {
        SceneObject& o = SceneObject::create("rock");
        o.transform().setPosition(at);
        NavObstacleShape shape;
        shape.halfExtents = half;
        o.addComponent<NavObstacle>(shape);
        return o;
    }
    // Callers run a frame before giving the agent orders, so that it has joined the mesh by then.
    // The reference belongs to the scene object and must not be used once that is destroyed.
    static NavAgent& agent(Vec3 at, NavAgentSettings st = {}) {
        SceneObject& o = SceneObject::create("walker");
        o.transform().setPosition(at);
        return o.addComponent<NavAgent>(st);
    }
    // A frame is a sixtieth of a second, so frames(60 * 8) is eight seconds of game time.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Engine::runFrame(1.f / 60.f);
    }
    // Height is left out because the walkable surface may lie a little off the ground's own
    // height, which would blur limits as tight as 0.01.
    static float flatDistance(Vec3 a, Vec3 b) { return glm::length(Vec2{a.x - b.x, a.z - b.z}); }
};

TEST_F(NavTest, TheBoxIsCoveredByWholeTilesAndNothingOutsideIsWalkable) {
    ground(48.f);  // tiles of 24 units: 2 x 2
    EXPECT_EQ(NavMesh::tileCount(), 4);
    EXPECT_EQ(NavMesh::boxSize(), Vec2(48.f, 48.f));
    const auto inside = NavMesh::nearestPoint({10.f, 0.f, -10.f}, 1.f);
    ASSERT_TRUE(inside.has_value());
    EXPECT_NEAR(inside->x, 10.f, 0.01f);
    EXPECT_NEAR(inside->y, 0.f, 0.25f);
    // The mesh ends at x = 24. A search of 4 units from x = 40 gets no nearer than 36, so it finds
    // nothing.
    EXPECT_FALSE(NavMesh::nearestPoint({40.f, 0.f, 0.f}, 4.f).has_value());
    // A smaller size never shrinks the box.
    NavMesh::growBox(10.f, 10.f);
    EXPECT_EQ(NavMesh::boxSize(), Vec2(48.f, 48.f));
    EXPECT_EQ(NavMesh::pendingTileCount(), 0);
    EXPECT_GT(NavMesh::buildStats().maxMs, 0.0);
}

TEST_F(NavTest, TheSceneBuilderMakesItsFirstBoxAtOnceAndGrowsLater) {
    SceneObject& ground = SceneObject::create("Ground");
    auto& builder = ground.addComponent<NavMeshBuilder>();
    builder.setUpReach = 36.f;
    builder.setSize({144.f, 10.f, 144.f});  // 6 x 6 tiles
    builder.initialize();
    // The second ring of tiles begins 24 units out, and its corner tiles 33.9 units out, both
    // within 36. The third ring begins at 48 and stays pending: 36 - 16 = 20 tiles.
    EXPECT_EQ(NavMesh::tileCount(), 16) << "the 4 x 4 tiles within 36 units of the origin at once";
    EXPECT_TRUE(NavMesh::nearestPoint({30.f, 0.f, -30.f}, 1.f).has_value());
    EXPECT_EQ(NavMesh::pendingTileCount(), 20);
    frames(40);
    EXPECT_EQ(NavMesh::tileCount(), 36);
    // The box becomes 8 x 6 tiles. Two new columns of 6 make the 12 pending ones, and the 36
    // already built are not queued again.
    builder.setSize({192.f, 10.f, 144.f});  // only x grows: one more column on each side
    EXPECT_EQ(NavMesh::pendingTileCount(), 12);
    frames(40);
    EXPECT_EQ(NavMesh::tileCount(), 48);
    SceneObject::destroy(ground);  // leaving the scene
    // The tiles are checked after a frame has run, which gives the destroyed object its chance to
    // leave the scene.
    frames(1);
    EXPECT_EQ(NavMesh::tileCount(), 0);
    EXPECT_EQ(NavMesh::boxSize(), Vec2(0.f));
}

TEST_F(NavTest, GrowingBuildsOnlyNewTilesAndAgentsOnOldOnesWalkOn) {
    ground(48.f);
    // Build ids keyed by tile index, each read at the tile's centre: index -1 gives -24 + 12 = -12
    // and index 0 gives 12. A tile built again gets another id, so equal ids after the growth
    // prove that these four were left alone.
    std::map<std::pair<int, int>, uint32_t> before;
    for (int x = -1; x <= 0; ++x)
        for (int z = -1; z <= 0; ++z)
            before[{x, z}] = NavMesh::tileBuildId(
                {static_cast<float>(x) * 24.f + 12.f, 0.f, static_cast<float>(z) * 24.f + 12.f});
    NavAgent& a = agent({-10.f, 0.f, 0.f});
    frames(1);
    ASSERT_TRUE(a.setDestination({10.f, 0.f, 0.f}));
    // Half a second puts the agent well on its way, so the box grows under a walking agent and not
    // a standing one.
    frames(30);
    const Vec3 mid = a.transform().position();
    ASSERT_GT(mid.x, -9.f);

    NavMesh::growBox(96.f, 96.f);  // 4 x 4 tiles: 12 new ones, built over the next frames
    EXPECT_EQ(NavMesh::pendingTileCount(), 12);
    Vec3 last = mid;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        const Vec3 now = a.transform().position();
        // 0.2 units in a frame is 12 units a second. A snap to another place or a restart of the
        // walk from elsewhere would exceed it.
        EXPECT_LT(flatDistance(now, last), 0.2f) << "the agent never jumps while tiles are added";
        last = now;
    }
    EXPECT_EQ(NavMesh::pendingTileCount(), 0);
    EXPECT_EQ(NavMesh::tileCount(), 16);
    for (const auto& [tile, id] : before)
        EXPECT_EQ(NavMesh::tileBuildId({static_cast<float>(tile.first) * 24.f + 12.f, 0.f,
                                        static_cast<float>(tile.second) * 24.f + 12.f}),
                  id);
    // No new destination is given after the growth, so arriving proves that the path survived it.
    frames(60 * 5);
    EXPECT_LT(flatDistance(a.transform().position(), {10.f, 0.f, 0.f}), 0.5f);
    EXPECT_TRUE(NavMesh::nearestPoint({40.f, 0.f, 40.f}, 1.f).has_value());
}

TEST_F(NavTest, AnAgentWalksRoundAnObstacleToItsDestination) {
    // Made before the ground, so the hole is there from the first build. The straight way at z =
    // 0.5 runs through it, and the agent has to go round.
    obstacle({0.f, 0.f, 0.f}, {3.f, 2.f, 3.f});
    ground(48.f);
    EXPECT_FALSE(NavMesh::nearestPoint({0.f, 0.f, 0.f}, 2.f).has_value()) << "the obstacle cuts a hole";
    NavAgentSettings st;
    st.speed = 4.f;
    NavAgent& a = agent({-8.f, 0.f, 0.5f}, st);
    frames(1);
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.setDestination({8.f, 0.f, 0.5f}));
    bool enteredHole = false;
    for (int i = 0; i < 60 * 8; ++i) {
        frames(1);
        const Vec3 p = a.transform().position();
        // Checked after each frame, since a walk through the rock would not show in the final
        // position. The limit of 2.9 is a tenth inside the true edge at 3, so brushing the edge
        // does not count.
        enteredHole |= std::abs(p.x) < 2.9f && std::abs(p.z) < 2.9f;
    }
    EXPECT_FALSE(enteredHole);
    // The way round is about 17 units, a little over 4 seconds at 4 units a second, so 8 seconds
    // leave time to brake as well.
    EXPECT_LT(flatDistance(a.transform().position(), {8.f, 0.f, 0.5f}), 0.5f);
    EXPECT_LT(glm::length(a.velocity()), 0.2f);
}

TEST_F(NavTest, AChaserRefreshingItsDestinationFollowsATargetRoundAnObstacle) {
    obstacle({0.f, 0.f, 0.f}, {1.f, 2.f, 6.f});  // a wall along z between the two
    ground(48.f);
    NavAgentSettings st;
    st.speed = 5.f;
    NavAgent& a = agent({-6.f, 0.f, 0.f}, st);
    frames(1);
    // The target walks from behind the wall round its end, refreshed every 0.1 s.
    bool enteredWall = false;
    Vec3 target{6.f, 0.f, 0.f};
    for (int i = 0; i < 60 * 8; ++i) {
        if (i % 6 == 0) {
            // A quarter unit each tenth of a second is 2.5 units a second, half the chaser's
            // speed. After 40 refreshes, 4 seconds in, the target stands at z = -10, beyond the
            // wall's end at -6, and the remaining 4 seconds let the chaser close in.
            if (target.z > -10.f) target.z -= 0.25f;
            ASSERT_TRUE(a.setDestination(target));
        }
        frames(1);
        const Vec3 p = a.transform().position();
        enteredWall |= std::abs(p.x) < 0.9f && std::abs(p.z) < 5.9f;
    }
    EXPECT_FALSE(enteredWall);
    EXPECT_LT(flatDistance(a.transform().position(), target), 0.5f);
}

TEST_F(NavTest, AnObstacleAddedLaterRebuildsOnlyTheTilesItCovers) {
    ground(96.f);
    const uint32_t under = NavMesh::tileBuildId({5.f, 0.f, 5.f});
    const uint32_t away = NavMesh::tileBuildId({-40.f, 0.f, -40.f});
    // The rock covers 3 to 7 on both axes, well inside the tile from 0 to 24, so one tile is
    // queued. A rock across a tile border would queue more.
    obstacle({5.f, 0.f, 5.f}, {2.f, 2.f, 2.f});
    EXPECT_EQ(NavMesh::pendingTileCount(), 1);
    frames(1);
    EXPECT_NE(NavMesh::tileBuildId({5.f, 0.f, 5.f}), under);
    EXPECT_EQ(NavMesh::tileBuildId({-40.f, 0.f, -40.f}), away);
    EXPECT_FALSE(NavMesh::nearestPoint({5.f, 0.f, 5.f}, 1.f).has_value());
}

TEST_F(NavTest, StoppingDistanceHaltsTheAgentShortOfItsDestination) {
    ground(48.f);
    NavAgentSettings st;
    st.stoppingDistance = 3.f;
    NavAgent& a = agent({-10.f, 0.f, 0.f}, st);
    frames(1);
    ASSERT_TRUE(a.setDestination({10.f, 0.f, 0.f}));
    frames(60 * 8);
    const float left = flatDistance(a.transform().position(), {10.f, 0.f, 0.f});
    EXPECT_GT(left, 2.5f);
    EXPECT_LT(left, 3.5f);
    // Halted by the stopping distance, the agent still has its path. That is why lowering the
    // distance to zero sends it on over the last 3 units without a new destination.
    EXPECT_TRUE(a.hasPath());
    a.setStoppingDistance(0.f);
    frames(60 * 2);
    EXPECT_LT(flatDistance(a.transform().position(), {10.f, 0.f, 0.f}), 0.5f);
}

TEST_F(NavTest, StoppedAgentsHoldTheirPathAndResetPathDropsIt) {
    ground(48.f);
    NavAgent& a = agent({-10.f, 0.f, 0.f});
    frames(1);
    a.setDestination({10.f, 0.f, 0.f});
    frames(30);
    a.setStopped(true);
    frames(60);  // time to brake
    const Vec3 held = a.transform().position();
    frames(30);
    EXPECT_LT(flatDistance(a.transform().position(), held), 0.01f);
    EXPECT_TRUE(a.hasPath());
    // The path was held through the stop, so clearing the flag is enough to set the agent walking
    // again; after resetPath nothing is left to walk.
    a.setStopped(false);
    frames(30);
    EXPECT_GT(a.transform().position().x, held.x + 0.5f);
    a.resetPath();
    EXPECT_FALSE(a.hasPath());
    frames(60);
    const Vec3 rest = a.transform().position();
    frames(30);
    EXPECT_LT(flatDistance(a.transform().position(), rest), 0.01f);
}

TEST_F(NavTest, WarpsSnapToTheMeshAndFarWarpsAreRefused) {
    obstacle({0.f, 0.f, 0.f}, {3.f, 2.f, 3.f});
    ground(48.f);
    NavAgent& a = agent({-10.f, 0.f, -10.f});
    frames(1);
    EXPECT_TRUE(a.warp({5.f, 0.f, 6.f}));
    EXPECT_LT(flatDistance(a.transform().position(), {5.f, 0.f, 6.f}), 0.01f) << "placed at once";
    EXPECT_TRUE(a.warp({1.f, 0.f, 0.f}));  // inside the hole: the nearest walkable point
    const Vec3 p = a.transform().position();
    // The larger of the two offsets is what tells inside from outside for a square hole: beyond 3
    // on either axis is out of the rock. The next check keeps the snap short, as the nearest side
    // at x = 3 is only 2 units from the point asked for.
    EXPECT_GT(std::max(std::abs(p.x), std::abs(p.z)), 3.f);
    EXPECT_LT(flatDistance(p, {1.f, 0.f, 0.f}), 3.f);
    EXPECT_TRUE(a.warp({26.f, 0.f, 0.f}));  // past the edge, still near
    EXPECT_NEAR(a.transform().position().x, 24.f, 0.6f);
    const Vec3 before = a.transform().position();
    EXPECT_FALSE(a.warp({500.f, 0.f, 500.f}));
    // Compared exactly: a refused warp must not move the object at all, not even to the nearest
    // edge.
    EXPECT_EQ(a.transform().position(), before);
    frames(5);
    EXPECT_TRUE(a.isOnNavMesh());
}

TEST_F(NavTest, DestinationsOffTheMeshGoToTheNearestWalkablePoint) {
    ground(48.f);
    NavAgent& a = agent({0.f, 0.f, 0.f});
    frames(1);
    // The spot lies 3 units past the edge at x = 24, near enough to be accepted and led to the
    // edge, while 300 below is too far and is refused.
    EXPECT_TRUE(a.setDestination({27.f, 0.f, 0.f}));
    frames(60 * 10);
    EXPECT_NEAR(a.transform().position().x, 24.f, 0.7f);
    EXPECT_FALSE(a.setDestination({300.f, 0.f, 0.f}));
}

TEST_F(NavTest, ASpotAskedForAgainAfterTheGroundChangedGoesToItsNewNearestPoint) {
    ground(96.f);
    NavAgent& a = agent({-10.f, 0.f, 0.f});
    NavAgent& b = agent({-10.f, 0.f, 3.f});
    frames(1);
    const Vec3 spot{10.f, 0.f, 0.f};
    ASSERT_TRUE(a.setDestination(spot));
    ASSERT_TRUE(b.setDestination(spot));
    EXPECT_EQ(NavMesh::flowFieldCount(), 1) << "the two share a field towards the spot";
    // A rock lands on the spot; once its tile is built again, asking for the spot leads to the
    // walkable point nearest it (here on the rock's far side).
    obstacle(spot, {2.f, 2.f, 2.f});
    // The rock covers x from 8 to 12 and z from -2 to 2, so the old goal is now inside it. This
    // frame builds the tile again, and only then does the nearest point reflect the rock.
    frames(1);
    const auto goal = NavMesh::nearestPoint(spot, 10.f);
    ASSERT_TRUE(goal.has_value());
    ASSERT_GT(flatDistance(*goal, spot), 2.f);
    for (int i = 0; i < 120; ++i) {  // asking again every tenth of a second, as chasers do
        // The same coordinates as before the rock. Had the answer been kept from the first
        // request, both agents would press toward a point they can no longer reach.
        ASSERT_TRUE(a.setDestination(spot));
        ASSERT_TRUE(b.setDestination(spot));
        frames(6);
    }
    // The limit is wider than for one agent because two bodies share the goal and cannot both
    // stand on it.
    EXPECT_LT(flatDistance(a.transform().position(), *goal), 1.2f);
    EXPECT_LT(flatDistance(b.transform().position(), *goal), 1.2f);
}

TEST_F(NavTest, AFieldDroppedForIdlingIsOpenedAgainWhenItsSpotIsAskedForAgain) {
    ground(96.f);
    NavAgent& a = agent({-10.f, 0.f, 0.f});
    NavAgent& b = agent({-10.f, 0.f, 3.f});
    frames(1);
    const Vec3 spot{10.f, 0.f, 0.f};
    ASSERT_TRUE(a.setDestination(spot));
    ASSERT_TRUE(b.setDestination(spot));
    EXPECT_EQ(NavMesh::flowFieldCount(), 1);
    // Walking along a field does not count as asking for it: without setDestination calls it goes
    // within these 3 seconds.
    frames(60 * 3);  // nobody asks: the field is dropped
    EXPECT_EQ(NavMesh::flowFieldCount(), 0);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(a.setDestination(spot));
        ASSERT_TRUE(b.setDestination(spot));
        frames(6);
    }
    EXPECT_EQ(NavMesh::flowFieldCount(), 1);
    // The first count shows that one field is open for both agents; this one shows that it has
    // also become ready within the 30 frames of asking.
    EXPECT_EQ(NavMesh::readyFlowFieldCount(), 1);
}

TEST_F(NavTest, VelocitySteeredAgentsMoveAndStopAtOnce) {
    ground(48.f);
    NavAgentSettings st;
    st.avoidance = false;
    st.updateRotation = false;
    NavAgent& player = agent({0.f, 0.f, 0.f}, st);
    frames(1);
    player.setVelocity({3.f, 0.f, 0.f});
    // The velocity reads back before any frame has run, and it stays in force until replaced: 60
    // frames at 3 units a second give the 3 units checked next.
    EXPECT_EQ(player.velocity(), Vec3(3.f, 0.f, 0.f));
    frames(60);
    EXPECT_NEAR(player.transform().position().x, 3.f, 0.1f);
    player.setVelocity({0.f, 0.f, 0.f});
    const Vec3 at = player.transform().position();
    frames(10);
    // There is no braking distance here, unlike an agent on a path that is told to stop.
    EXPECT_LT(flatDistance(player.transform().position(), at), 1e-3f);
    // Kept on the walkable area at the edge of the mesh.
    player.setVelocity({0.f, 0.f, 10.f});
    // Unhindered, 4 seconds at 10 units a second would carry it 40 units, far past the edge at z =
    // 24.
    frames(60 * 4);
    EXPECT_LT(player.transform().position().z, 24.01f);
}

// The object turns toward its motion by at most the angular speed a frame, keeps its rotation
// a plain turn about up, and turns on from a rotation set from outside.
TEST_F(NavTest, ObjectsTurnTowardTheirMotionByAtMostTheAngularSpeed) {
    ground(48.f);
    // Yaw is measured from +z toward +x, so 0 faces +z and 90 faces +x. The result lies between
    // -180 and 180, which is why the comparisons further down have to allow for the wrap.
    auto yawOf = [](const NavAgent& a) {
        const Vec3 f = a.transform().rotation() * kForward;
        return glm::degrees(std::atan2(f.x, f.z));
    };
    struct Case {
        const char* what;
        float startYaw, motionYaw;  // degrees
        float turnSpeed;            // degrees a second
        float afterOne;             // the yaw after one frame
    };
    // At 360 degrees a second a frame allows 6 degrees. From 170 to -170 the short way is 20
    // degrees through 180, so one frame gives 176; from 10 to 13 only 3 are needed and the turn
    // ends there. At 20000 a second a frame allows 333, more than the 150 asked for.
    const Case cases[] = {
        {"a right angle to the right", 0.f, 90.f, 360.f, 6.f},
        {"a right angle to the left", 0.f, -90.f, 360.f, -6.f},
        {"straight behind turns the positive way", 0.f, 180.f, 360.f, 6.f},
        {"within the limit lands on the motion", 10.f, 13.f, 360.f, 13.f},
        {"across the back from one side to the other", 170.f, -170.f, 360.f, 176.f},
        {"a fast turn reaches it at once", -30.f, 120.f, 20000.f, 120.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavAgentSettings st;
        st.avoidance = false;
        st.angularSpeed = c.turnSpeed;
        NavAgent& a = agent({0.f, 0.f, 0.f}, st);
        a.transform().setRotation(glm::angleAxis(glm::radians(c.startYaw), Vec3{0.f, 1.f, 0.f}));
        frames(1);
        const float m = glm::radians(c.motionYaw);
        // In floating point the sine of 180 degrees comes out as a tiny number other than zero.
        // Left in, its sign could tip the turn to the other side, and the case expects +6.
        auto exact = [](float v) { return std::abs(v) < 1e-6f ? 0.f : v; };  // straight behind is straight
        a.setVelocity(
            {exact(0.2f * std::sin(m)), 0.f, exact(0.2f * std::cos(m))});  // slow: it stays near the middle
        frames(1);
        EXPECT_NEAR(yawOf(a), c.afterOne, 0.01f);
        const Quat q = a.transform().rotation();
        // With x and z at zero the rotation has no tilt, and the length check shows that repeated
        // turning has not let the quaternion drift from unit length.
        EXPECT_NEAR(q.x, 0.f, 1e-6f);
        EXPECT_NEAR(q.z, 0.f, 1e-6f);
        EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
        // Long enough for the widest turn: 174 degrees are left after the first frame, and 40
        // frames allow 240.
        frames(40);
        float left = std::abs(yawOf(a) - c.motionYaw);
        // 180 and -180 are the same heading but differ by 360, so the smaller way round is taken.
        left = std::min(left, 360.f - left);
        EXPECT_LT(left, 0.01f);
        // Turned from outside: it turns on from there, by the limit again.
        a.transform().setRotation(glm::angleAxis(glm::radians(c.motionYaw + 30.f), Vec3{0.f, 1.f, 0.f}));
        frames(1);
        // The object was turned 30 degrees away from its motion. A slow case comes back 6 of them
        // in a frame; the fast one comes back all 30 and no further.
        const float step = std::min(30.f, c.turnSpeed / 60.f);
        float back = yawOf(a) - (c.motionYaw + 30.f - step);
        // Brings the difference into -180 to 180. For a motion of 180 the expected yaw is 180 + 30
        // - 6 = 204, but yawOf gives -156; the difference of -360 becomes 180 after the remainder
        // and then 0.
        back = std::fmod(back + 540.f, 360.f) - 180.f;
        EXPECT_NEAR(back, 0.f, 0.01f);
        // The next case puts its agent on the same spot, so this one is removed first and a frame
        // is run.
        SceneObject::destroy(a.object());
        frames(1);
    }
}

TEST_F(NavTest, ObjectsMovedFromOutsideTakeTheirAgentsAlong) {
    ground(48.f);
    NavAgent& a = agent({0.f, 0.f, 0.f});
    frames(1);
    a.transform().setPosition({5.f, 0.f, 5.f});  // a knock-back or a pool reset
    frames(1);
    EXPECT_LT(flatDistance(a.transform().position(), {5.f, 0.f, 5.f}), 0.01f);
    EXPECT_TRUE(a.setDestination({5.f, 0.f, 10.f}));
    frames(60 * 4);
    EXPECT_LT(flatDistance(a.transform().position(), {5.f, 0.f, 10.f}), 0.5f);
}

TEST_F(NavTest, DisabledAgentsLeaveTheCrowdAndAgentsOffTheMeshWaitForIt) {
    NavAgent& early = agent({2.f, 0.f, 2.f});  // before any tile exists
    frames(1);
    EXPECT_FALSE(early.isOnNavMesh());
    // An agent off the mesh refuses a destination instead of storing it, so the request must be
    // made again once it has joined.
    EXPECT_FALSE(early.setDestination({0.f, 0.f, 0.f}));
    ground(48.f);
    frames(1);
    EXPECT_TRUE(early.isOnNavMesh());
    EXPECT_EQ(NavMesh::agentCount(), 1);

    early.setEnabled(false);
    EXPECT_EQ(NavMesh::agentCount(), 0);
    early.transform().setPosition({-5.f, 0.f, 0.f});  // a jump tween while the agent is off
    frames(10);
    // Compared exactly: a disabled agent must leave the object's position to whoever moves it.
    EXPECT_EQ(early.transform().position(), Vec3(-5.f, 0.f, 0.f));
    early.setEnabled(true);
    // Enabling joins the mesh during the call, with no frame between, and at the object's present
    // place rather than where the agent was switched off.
    EXPECT_TRUE(early.isOnNavMesh());
    EXPECT_LT(flatDistance(early.transform().position(), {-5.f, 0.f, 0.f}), 0.01f);
    early.object().setActive(false);
    EXPECT_EQ(NavMesh::agentCount(), 0);
}

TEST_F(NavTest, AFullCrowdLeavesTheExtraAgentOffTheMeshWithOneErrorLine) {
    NavMeshSettings small;
    small.maxAgents = 2;
    NavMesh::install(small);
    ground(48.f);
    // Cleared after the set-up so that the single line counted below can only come from the agents
    // made next.
    Log::clearErrorLines();
    NavAgent& a = agent({1.f, 0.f, 0.f});
    NavAgent& b = agent({2.f, 0.f, 0.f});
    NavAgent& c = agent({3.f, 0.f, 0.f});
    frames(3);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(b.isOnNavMesh());
    EXPECT_FALSE(c.isOnNavMesh());
    // Three frames have passed with one agent left out, so the error is written once and not again
    // on each frame it waits.
    EXPECT_EQ(Log::errorLines().size(), 1u);
    a.setEnabled(false);  // a place comes free: the waiting agent takes it
    frames(1);
    EXPECT_TRUE(c.isOnNavMesh());
    NavMesh::install();
}

TEST_F(NavTest, TheMeshReachesFarAlongOneAxisAndStopsGrowingWhenFull) {
    NavMeshSettings coarse;  // big cheap tiles keep this test fast
    coarse.tileSize = 96.f;
    coarse.cellSize = 1.2f;
    NavMesh::install(coarse);
    NavMesh::growBox(2000.f, 96.f);  // a long run along x: 22 columns of 2 tiles
    NavMesh::buildAllPending();
    // Half of 2000 is 1000, and 1000 / 96 = 10.4 rounds up to 11 columns on each side, 22 in all.
    // Half of 96 fits in one row on each side: 22 x 2 = 44.
    EXPECT_EQ(NavMesh::tileCount(), 44);
    EXPECT_TRUE(NavMesh::nearestPoint({950.f, 0.f, 10.f}, 2.f).has_value());

    coarse.maxTiles = 10;
    // Installing again drops the 44 tiles already built; without that the limit of 10 would be
    // tested against a mesh that is already past it.
    NavMesh::install(coarse);
    NavMesh::growBox(2000.f, 96.f);
    NavMesh::buildAllPending();
    EXPECT_EQ(NavMesh::tileCount(), 10);  // the ten nearest the centre
    // x = 150 lies in the second column from the centre, 96 to 192. The two nearest columns on
    // each side make 8 of the 10 tiles, so this point and its mirror are covered, while x = 600 is
    // in the seventh.
    EXPECT_TRUE(NavMesh::nearestPoint({150.f, 0.f, 10.f}, 2.f).has_value());
    EXPECT_TRUE(NavMesh::nearestPoint({-150.f, 0.f, -10.f}, 2.f).has_value());
    EXPECT_FALSE(NavMesh::nearestPoint({600.f, 0.f, 10.f}, 2.f).has_value());
    NavMesh::install();
}

// A pack chasing one standing target, refreshing its destination every 0.1 s as enemies do.
class NavPackTest : public NavTest {
protected:
    // The pointers own nothing; they hold only while the scene objects live, so a pack must not
    // outlast an engine reset.
    struct Pack {
        NavAgent* target = nullptr;
        std::vector<NavAgent*> chasers;
    };
    static Pack pack(int count, Vec3 targetAt, float fromX) {
        Pack p;
        NavAgentSettings hero;
        hero.avoidance = false;
        hero.updateRotation = false;
        p.target = &agent(targetAt, hero);
        NavAgentSettings st;
        st.radius = 0.45f;
        st.stoppingDistance = 0.9f;
        for (int i = 0; i < count; ++i) {
            // Spreads the agents over z from -9 to just under 9 while x cycles through three
            // columns. With 60 agents the step is 0.3, so neighbours in a column are 0.9 apart,
            // exactly two radii, and nobody starts inside another.
            const float z = -9.f + 18.f * static_cast<float>(i) / static_cast<float>(count);
            p.chasers.push_back(&agent({fromX - static_cast<float>(i % 3), 0.f, z}, st));
        }
        return p;
    }
    // Each round gives destinations first, every sixth frame, then runs the frame, then calls
    // eachFrame, so the callback sees the positions that frame produced. An empty callback is
    // skipped.
    static void chase(Pack& p, int frameCount, const std::function<void()>& eachFrame = {}) {
        for (int i = 0; i < frameCount; ++i) {
            if (i % 6 == 0)
                for (NavAgent* c : p.chasers) c->setDestination(p.target->transform().position());
            frames(1);
            if (eachFrame) eachFrame();
        }
    }
    // Compares each pair once. With fewer than two agents it returns 1e9, which would pass a check
    // for a least distance without showing anything.
    static float closestPair(const std::vector<NavAgent*>& agents) {
        float best = 1e9f;
        for (std::size_t i = 0; i < agents.size(); ++i)
            for (std::size_t j = i + 1; j < agents.size(); ++j)
                best = std::min(
                    best, flatDistance(agents[i]->transform().position(), agents[j]->transform().position()));
        return best;
    }
};

TEST_F(NavPackTest, APackSpreadsRoundItsTargetSideBySideAndLeavesItInPlace) {
    ground(48.f);
    Pack p = pack(60, {0.f, 0.f, 0.f}, -12.f);
    frames(1);
    // A zero velocity puts the target under velocity steering, standing still, rather than leaving
    // it an agent without orders.
    p.target->setVelocity({0.f, 0.f, 0.f});  // the standing hero
    const Vec3 heroAt = p.target->transform().position();
    chase(p, 60 * 10);
    EXPECT_EQ(NavMesh::readyFlowFieldCount(), 1) << "one field for the one target they share";
    EXPECT_LT(flatDistance(p.target->transform().position(), heroAt), 1e-4f)
        << "the pack never shoves the hero";
    // Side by side: nobody stands inside another (radii 0.45 each), and the pack came close.
    EXPECT_GT(closestPair(p.chasers), 0.8f);
    int near = 0;
    for (NavAgent* c : p.chasers) {
        const float d = flatDistance(c->transform().position(), heroAt);
        EXPECT_GT(d, 0.8f) << "nobody stands inside the hero (radii 0.4 and 0.45)";
        near += d < 6.f;
    }
    EXPECT_GE(near, 50) << "60 agents of radius 0.45 fit within 6 units of the target";
}

TEST_F(NavPackTest, APackGoesRoundAWallAndNobodyEverStandsInsideIt) {
    obstacle({0.f, 0.f, 0.f}, {0.6f, 2.f, 10.f});  // a wall along z between the pack and its target
    ground(48.f);
    Pack p = pack(40, {8.f, 0.f, 0.f}, -6.f);
    frames(1);
    p.target->setVelocity({0.f, 0.f, 0.f});
    int inside = 0;
    chase(p, 60 * 15, [&] {
        for (NavAgent* c : p.chasers) {
            const Vec3 q = c->transform().position();
            // Adds one for each agent in each frame, so even a single frame inside the wall fails
            // the test, also for an agent that gets through and arrives.
            inside += std::abs(q.x) < 0.6f && std::abs(q.z) < 10.f;
        }
    });
    EXPECT_EQ(inside, 0);
    int arrived = 0;
    for (NavAgent* c : p.chasers) arrived += flatDistance(c->transform().position(), {8.f, 0.f, 0.f}) < 6.f;
    EXPECT_GE(arrived, 36) << "the field leads round the wall's ends";
}

TEST_F(NavPackTest, AWarpToRoomLandsBesideAPackNotInsideIt) {
    ground(48.f);
    Pack p = pack(60, {0.f, 0.f, 0.f}, -12.f);
    frames(1);
    p.target->setVelocity({0.f, 0.f, 0.f});
    chase(p, 60 * 8);
    const Vec3 heroAt = p.target->transform().position();
    using Warp = NavAgent::WarpOutcome;
    std::vector<NavAgent*> everyone = p.chasers;
    everyone.push_back(p.target);
    auto clearOfAll = [&](const NavAgent& a) {
        float nearest = 1e9f;
        // The agent itself is skipped, since it may be in the list and its distance of zero would
        // hide the real neighbours.
        for (const NavAgent* o : everyone)
            if (o != &a)
                nearest =
                    std::min(nearest, flatDistance(o->transform().position(), a.transform().position()));
        return nearest;
    };

    // Onto the packed middle with little reach: no room, nothing moves.
    NavAgentSettings st;
    st.radius = 0.45f;
    NavAgent& late = agent({15.f, 0.f, 15.f}, st);
    frames(1);
    const Vec3 before = late.transform().position();
    // Within 0.3 of this point there is no gap for a body of radius 0.45, so the outcome is
    // NoRoom, distinct from NoGround, where no walkable point is near.
    EXPECT_EQ(late.warpToRoom(heroAt + Vec3{1.f, 0.f, 0.f}, 0.3f), Warp::NoRoom);
    EXPECT_EQ(late.transform().position(), before);

    // With reach enough: beside the pack, clear of everyone, within reach of the spot asked for.
    const Vec3 asked = heroAt + Vec3{1.f, 0.f, 0.f};
    ASSERT_EQ(late.warpToRoom(asked, 10.f), Warp::Placed);
    EXPECT_LE(flatDistance(late.transform().position(), asked), 10.f + 1e-3f);
    EXPECT_GE(clearOfAll(late), 0.9f) << "radii 0.45 and 0.45, or 0.4 for the hero";
    everyone.push_back(&late);

    // A free spot is taken as asked; two warps to it before the crowd moves land apart.
    NavAgent& a = agent({-15.f, 0.f, 15.f}, st);
    NavAgent& b = agent({-15.f, 0.f, -15.f}, st);
    frames(1);
    const Vec3 open{15.f, 0.f, -15.f};
    ASSERT_EQ(a.warpToRoom(open, 3.f), Warp::Placed);
    EXPECT_LT(flatDistance(a.transform().position(), open), 1e-4f);
    ASSERT_EQ(b.warpToRoom(open, 3.f), Warp::Placed);
    // No frame has run between the two warps, so the second must already see the first agent at
    // its new place and not where it stood before.
    EXPECT_GE(flatDistance(a.transform().position(), b.transform().position()), 0.9f);
    EXPECT_LE(flatDistance(b.transform().position(), open), 3.f + 1e-3f);
    // Warping again, an agent may land where it stood.
    ASSERT_EQ(a.warpToRoom(open, 3.f), Warp::Placed);
    EXPECT_LT(flatDistance(a.transform().position(), open), 1e-4f);

    // Off the ground: refused as a warp is.
    LogCapture log;
    EXPECT_EQ(a.warpToRoom({200.f, 0.f, 0.f}, 3.f), Warp::NoGround);
    EXPECT_LT(flatDistance(a.transform().position(), open), 1e-4f);
    EXPECT_EQ(log.countContaining("refused, no walkable ground"), 1);
}

TEST_F(NavPackTest, TheSameStartMovesEveryAgentTheSameWay) {
    auto run = [] {
        // The reset inside the lambda gives both runs the same empty start. Without it the second
        // would begin among the first one's agents and obstacle.
        Engine::reset();
        NavMesh::install();
        obstacle({-4.f, 0.f, 2.f}, {1.f, 2.f, 3.f});
        ground(48.f);
        Pack p = pack(50, {3.f, 0.f, 0.f}, -12.f);
        frames(1);
        p.target->setVelocity({0.f, 0.f, 1.f});  // a walking hero
        chase(p, 60 * 4);
        std::vector<Vec3> at;
        for (NavAgent* c : p.chasers) at.push_back(c->transform().position());
        return at;
    };
    const std::vector<Vec3> first = run();
    const std::vector<Vec3> second = run();
    ASSERT_EQ(first.size(), second.size());
    // Exact equality on purpose: any dependence on leftover state, timing or an unsteady order
    // would show as a small difference that a tolerance would hide.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "agent " << i;
}

}  // namespace

// Chasers lined up behind an obstacle, asking for a spot beyond it every tenth of a second:
// every one of them gets round, none is held in a corner of the obstacle's stepped outline.
struct RoundCase {
    const char* name;
    // True makes a cylinder of the given radius and leaves half at zero; false makes a box from
    // half and leaves radius at zero.
    bool cylinder;
    float radius;
    Vec3 half;
    int layout;  // 0 one file straight behind, 1 three files close together, 2 two files a unit apart
};
// GoogleTest finds this by its name and prints the case's name in messages; without it the struct
// would be shown as raw bytes.
void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.name;
}

class NavChasersRound : public ::testing::TestWithParam<RoundCase> {
protected:
    void SetUp() override {
        Engine::reset();
        NavMesh::install();
    }
    void TearDown() override {
        Engine::reset();
        NavMesh::clear();
    }
};

TEST_P(NavChasersRound, EveryChaserGetsRoundTheObstacle) {
    const RoundCase& c = GetParam();
    SceneObject& rock = SceneObject::create("rock");
    NavObstacleShape shape;
    shape.cylinder = c.cylinder;
    shape.radius = c.radius;
    shape.halfExtents = c.half;
    rock.addComponent<NavObstacle>(shape);
    NavMesh::growBox(96.f, 96.f);
    NavMesh::buildAllPending();
    NavAgentSettings st;
    st.speed = 3.5f;
    st.stoppingDistance = 0.5f;
    std::vector<NavAgent*> chasers;
    for (int i = 0; i < 12; ++i) {
        // Layout 1 gives z of -0.3, 0 and 0.3 in turn, and layout 2 alternates 0 and 1. Index 4
        // has z = 0 in both: 4 % 3 - 1 = 0 and 4 % 2 = 0.
        const float z = c.layout == 0   ? 0.f
                        : c.layout == 1 ? 0.3f * static_cast<float>(i % 3 - 1)
                                        : static_cast<float>(i % 2);
        SceneObject& o = SceneObject::create("chaser");
        // The first agent starts 3 units before the face of a box, or 3 from the centre of a
        // cylinder, whose half is zero. Each next one is 0.9 further back, more than two radii of
        // 0.4, so the file starts without overlap.
        o.transform().setPosition({-3.f - c.half.x - 0.9f * static_cast<float>(i), 0.f, z});
        chasers.push_back(&o.addComponent<NavAgent>(st));
    }
    Engine::runFrame(1.f / 60.f);
    const Vec3 target{12.f, 0.f, 0.f};
    // 15 seconds at 3.5 units a second allow 52 units. The last in the file has about 26 to go in
    // a straight line, so one that falls short was held up and not merely slow.
    for (int f = 0; f < 60 * 15; ++f) {
        if (f % 6 == 0) {
            for (NavAgent* a : chasers) ASSERT_TRUE(a->setDestination(target));
        }
        Engine::runFrame(1.f / 60.f);
    }
    // Twelve agents of radius 0.4 stand side by side within about two units of the spot.
    for (std::size_t k = 0; k < chasers.size(); ++k) {
        const Vec3 p = chasers[k]->transform().position();
        EXPECT_LT(glm::length(Vec2{p.x - target.x, p.z - target.z}), 2.6f)
            << "chaser " << k << " stands at " << p.x << ", " << p.z;
    }
}

// The name of each row becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, NavChasersRound,
    ::testing::Values(RoundCase{"RockOneFile", true, 1.3f, {0.f, 0.f, 0.f}, 0},
                      RoundCase{"RockThreeFiles", true, 1.3f, {0.f, 0.f, 0.f}, 1},
                      RoundCase{"RockTwoFilesApart", true, 1.3f, {0.f, 0.f, 0.f}, 2},
                      RoundCase{"TreeOneFile", true, 0.6f, {0.f, 0.f, 0.f}, 0},
                      RoundCase{"TreeThreeFiles", true, 0.6f, {0.f, 0.f, 0.f}, 1},
                      RoundCase{"TreeTwoFilesApart", true, 0.6f, {0.f, 0.f, 0.f}, 2},
                      RoundCase{"LongWallOneFile", false, 0.f, {1.f, 1.f, 6.f}, 0},
                      RoundCase{"LongWallTwoFilesApart", false, 0.f, {1.f, 1.f, 6.f}, 2}),
    [](const ::testing::TestParamInfo<RoundCase>& row) { return std::string(row.param.name); });

namespace {

// An agent chasing a spot that others chase too (so they share a flow field) from farther than
// any field reaches, with a wall straight between: it finds its way round instead of pressing
// into the wall for good (an elephant that is never brought back, walking back to the hero).
TEST_F(NavTest, AChaserFartherThanAnyFieldReachesFindsItsWayRoundAWall) {
    obstacle({0.f, 0.f, -20.f}, {8.f, 2.f, 0.5f});  // a wall across the way
    // Covers -96 to 96, so the far agent at z = -32 and the hero at z = 30 both stand well inside,
    // with open ground past each end of the wall at x = -8 and 8.
    ground(192.f);
    NavAgent& hero = agent({0.f, 0.f, 30.f});
    NavAgent& near = agent({3.f, 0.f, 25.f});
    NavAgent& far = agent({0.f, 0.f, -32.f});
    frames(1);
    hero.setVelocity({0.f, 0.f, 0.f});
    const Vec3 target = hero.transform().position();
    float closest = 1e9f;
    for (int i = 0; i < 60 * 30; ++i) {
        if (i % 6 == 0) {
            ASSERT_TRUE(near.setDestination(target));
            ASSERT_TRUE(far.setDestination(target));
        }
        frames(1);
        // The least distance over the run is kept, because near the hero the far chaser may be
        // pushed about by the other one, and its last position alone could mislead.
        closest = std::min(closest, flatDistance(far.transform().position(), target));
    }
    EXPECT_GE(NavMesh::flowFieldCount(), 1) << "the two share a field";
    EXPECT_LT(closest, 3.f) << "the far chaser stands at " << far.transform().position().x << ", "
                            << far.transform().position().z;
}

}  // namespace
