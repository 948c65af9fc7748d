// The bot steps out of what it sees coming: warning circles, a charger's lane, shots in the air.
#include <gtest/gtest.h>

#include <string>

#include "app/bot/BotDodge.h"
#include "content/GameLayers.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

using app::dodgeSteering;
using app::GroundCircle;
using app::GroundLane;
using app::Hazards;
using app::Shot;
using platform::Vec2;
using platform::Vec3;

namespace {

struct DodgeCase {
    const char* name;
    Vec2 hero;
    Hazards hazards;
    Vec2 expected;  // zero: no push; else the way the push must point
};
// Listings and failure traces name the row.
void PrintTo(const DodgeCase& c, std::ostream* os) {
    *os << c.name;
}

class BotDodge : public ::testing::TestWithParam<DodgeCase> {};

TEST_P(BotDodge, StepsOutOfWhatIsComingAndIgnoresWhatIsNot) {
    const DodgeCase& c = GetParam();
    const Vec2 push = dodgeSteering(c.hero, c.hazards);
    // The push may be longer than 1, but 2 is its ceiling; the small margin absorbs float
    // rounding.
    EXPECT_LE(glm::length(push), 2.f + 1e-5f);
    // Rows that expect nothing demand an exact zero, and returning here keeps normalize away from
    // a zero vector.
    if (c.expected == Vec2{0.f}) {
        EXPECT_EQ(push, Vec2{0.f}) << "(" << push.x << ", " << push.y << ")";
        return;
    }
    ASSERT_GT(glm::length(push), 0.5f);
    // A cosine above 0.9 allows about 25 degrees either side of the expected unit direction.
    EXPECT_GT(glm::dot(glm::normalize(push), c.expected), 0.9f) << "(" << push.x << ", " << push.y << ")";
}

// Each of these three helpers fills one list of Hazards and leaves the others empty, so a row
// tests one kind of danger alone. Ground points are given as (x, z).
Hazards circle(Vec2 centre, float r) {
    return Hazards{{GroundCircle{centre, r}}, {}, {}};
}
Hazards lane(Vec2 start, Vec2 dir, float length) {
    return Hazards{{}, {GroundLane{start, dir, length, 0.6f}}, {}};
}
Hazards shot(Vec3 pos, Vec3 v) {
    return Hazards{{}, {}, {Shot{pos, v}}};
}

// The lane rows share a lane 8.8 long with half width 0.6: at x 0.5 the hero is inside, at x 3
// beside it, at 12 along it past the end. The shell at z -6 flying at 10 arrives after 0.6 s and
// passes 0.3 to one side, so the push takes the hero further aside; from z -30 it would need 3 s,
// too long to matter. In the very middle of a circle no way out is nearer, and +x is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, BotDodge,
    ::testing::Values(
        DodgeCase{"OutOfALandingCircle", {2.f, 0.f}, circle({0.f, 0.f}, 5.f), {1.f, 0.f}},
        DodgeCase{"OutOfTheMiddleOfACircle", {0.f, 0.f}, circle({0.f, 0.f}, 5.f), {1.f, 0.f}},
        DodgeCase{"PastTheCircleEdgeNothing", {6.f, 0.f}, circle({0.f, 0.f}, 5.f), {0.f, 0.f}},
        DodgeCase{"OffTheLaneToTheNearSide", {0.5f, 4.f}, lane({0.f, 0.f}, {0.f, 1.f}, 8.8f), {1.f, 0.f}},
        DodgeCase{"OffTheLaneToTheOtherSide", {-0.5f, 4.f}, lane({0.f, 0.f}, {0.f, 1.f}, 8.8f), {-1.f, 0.f}},
        DodgeCase{"BesideTheLaneNothing", {3.f, 4.f}, lane({0.f, 0.f}, {0.f, 1.f}, 8.8f), {0.f, 0.f}},
        DodgeCase{"BeyondTheLanesEndNothing", {0.f, 12.f}, lane({0.f, 0.f}, {0.f, 1.f}, 8.8f), {0.f, 0.f}},
        DodgeCase{"AsideFromAShellComingStraight",
                  {0.3f, 0.f},
                  shot({0.f, 1.f, -6.f}, {0.f, 0.f, 10.f}),
                  {1.f, 0.f}},
        DodgeCase{"AShellGoingAwayNothing", {0.f, 0.f}, shot({0.f, 1.f, 3.f}, {0.f, 0.f, 10.f}), {0.f, 0.f}},
        DodgeCase{
            "AShellPassingWideNothing", {0.f, 0.f}, shot({4.f, 1.f, -6.f}, {0.f, 0.f, 10.f}), {0.f, 0.f}},
        DodgeCase{"AShellTooFarToArriveSoonNothing",
                  {0.f, 0.f},
                  shot({0.f, 1.f, -30.f}, {0.f, 0.f, 10.f}),
                  {0.f, 0.f}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(BotDodge, ADodgeOutweighsTheWishAndNothingToDodgeLeavesItAlone) {
    const Vec2 want{0.f, 1.f};
    EXPECT_EQ(app::withDodge(want, Vec2{0.f}), want);
    // A plain sum of (0, 1) and (1.5, 0) brought to length 1 would have x of about 0.83, so asking
    // for more than 0.9 requires the dodge to weigh more than that.
    const Vec2 both = app::withDodge(want, Vec2{1.5f, 0.f});
    EXPECT_GT(both.x, 0.9f);
    EXPECT_NEAR(glm::length(both), 1.f, 1e-5f);
}

class HazardWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Objects are created in a scene shared by the tests, so a reset on both sides keeps one
        // test's objects from being read by the next.
        platform::Engine::reset();
        content::GameLayers::define();
    }
    void TearDown() override { platform::Engine::reset(); }
};

TEST_F(HazardWatchTest, ReadsCirclesLanesAndShotsOffTheScreen) {
    using platform::SceneObject;
    using platform::Shape;
    // A landing circle of unit diameter at scale 10, 3 units from the hero.
    SceneObject& notice = SceneObject::create("CircleNotice");
    notice.transform().setPosition({3.f, 0.f, 0.f});
    notice.transform().setLocalScale(Vec3{10.f});
    // The drawn disc is a child, while size and place sit on the parent: the radius of 5 comes
    // from 1 * 10 / 2 through the hierarchy.
    SceneObject& ring = SceneObject::create("Notice", &notice.transform());
    ring.addComponent<platform::MeshRenderer>(Shape::Cylinder).scale = {1.f, 0.01f, 1.f};
    // A hidden one does not count.
    SceneObject& hidden = SceneObject::create("CircleNotice");
    hidden.addComponent<platform::MeshRenderer>(Shape::Cylinder);
    hidden.setActive(false);
    // A lane 8 units long towards +x.
    SceneObject& lane = SceneObject::create("DashLane");
    lane.transform().setPosition({-2.f, 0.f, 1.f});
    lane.transform().lookAt({5.f, 0.f, 1.f});
    lane.transform().setLocalScale({1.f, 1.f, 8.f});
    // Turned towards +x, the box has its length along local z, 8 * 1, and its width along local x,
    // 1.2 * 1, hence a half width of 0.6.
    lane.addComponent<platform::MeshRenderer>(Shape::Box).scale = {1.2f, 0.01f, 1.f};
    // A shell on the enemy-bullet layer, and something far off screen.
    SceneObject& shell = SceneObject::create("Enemy_7_Bullet");
    shell.setLayer(content::GameLayers::kEnemyBullet);
    shell.transform().setPosition({0.f, 1.f, -5.f});
    SceneObject& far = SceneObject::create("Enemy_7_Bullet");
    far.setLayer(content::GameLayers::kEnemyBullet);
    far.transform().setPosition({0.f, 1.f, -50.f});

    // A miner: the reach of its discs is kept clear, any other enemy is the steering's business.
    SceneObject& miner = SceneObject::create("Enemy7");
    miner.setLayer(content::GameLayers::kEnemy);
    miner.transform().setPosition({0.f, 0.f, 8.f});
    // On the same layer as the miner but adding no circle, so the count of two below also proves
    // that the layer alone is not enough.
    SceneObject& grunt = SceneObject::create("Enemy1");
    grunt.setLayer(content::GameLayers::kEnemy);

    app::HazardWatch watch;
    watch.look(Vec3{0.f}, 22.f, 1.f);
    // Moved by (0, -0.2, 1) in the 0.1 between the two looks, which gives the velocity (0, -2,
    // 10); one look alone could not tell it.
    shell.transform().setPosition({0.f, 0.8f, -4.f});
    watch.look(Vec3{0.f}, 22.f, 1.1f);

    const Hazards& h = watch.hazards();
    ASSERT_EQ(h.circles.size(), 2u);
    EXPECT_NEAR(h.circles[0].radius, 5.f, 1e-4f);
    EXPECT_NEAR(glm::length(h.circles[0].centre - Vec2{3.f, 0.f}), 0.f, 1e-4f);
    EXPECT_NEAR(h.circles[1].radius, 6.f, 1e-4f);
    EXPECT_NEAR(glm::length(h.circles[1].centre - Vec2{0.f, 8.f}), 0.f, 1e-4f);
    ASSERT_EQ(h.lanes.size(), 1u);
    EXPECT_NEAR(glm::length(h.lanes[0].dir - Vec2{1.f, 0.f}), 0.f, 1e-4f);
    EXPECT_NEAR(h.lanes[0].length, 8.f, 1e-4f);
    EXPECT_NEAR(h.lanes[0].halfWidth, 0.6f, 1e-4f);
    ASSERT_EQ(h.shots.size(), 1u) << "only what is within sight";
    EXPECT_NEAR(glm::length(h.shots[0].velocity - Vec3{0.f, -2.f, 10.f}), 0.f, 1e-3f)
        << "judged from the two looks";
}

}  // namespace
