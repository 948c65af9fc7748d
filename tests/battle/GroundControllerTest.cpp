/*
 * Runs a GroundController in a small scene: the fixture makes a player, separate groups for tiles
 * and decorations, and plain templates, so child counts and positions can be read directly. The
 * tests place the player, let game time pass with updateAfter, then read tilePlane,
 * planeElementList and navBoxSize. Time matters as much as position, since the ground looks at the
 * player only when an interval has passed. A boss battle reverses the flow, and the box then
 * shrinks a little on each update. A second fixture adds a navigation-mesh builder and follows the
 * same sizes into it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "battle/GroundController.h"
#include "core/GameObjectPool.h"
#include "platform/core/EngineFixture.h"
#include "platform/nav/Nav.h"
#include "platform/random/Random.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

using game::GroundController;
using platform::SceneObject;
using platform::Vec3;

// Truncation, not flooring: 119.9 / 60 is 1.998, cut to 1, giving 60, and -59.9 gives 0 rather
// than -60. So coordinate 0 covers everything strictly between -60 and 60, while the others each
// cover 60 units.
TEST(GroundTileCoordinate, RoundsTowardZeroToAMultipleOfTheTileWidth) {
    const struct {
        float v;
        int expected;
    } cases[] = {
        {0.f, 0},       {59.9f, 0},   {-59.9f, 0}, {60.f, 60},   {-60.f, -60}, {119.9f, 60},
        {-119.9f, -60}, {120.f, 120}, {0.001f, 0}, {-0.001f, 0}, {200.f, 180}, {-200.f, -180},
    };
    for (const auto& [v, expected] : cases) EXPECT_EQ(GroundController::tileCoordinate(v, 60), expected) << v;
}

// Where the hero stands, and the navigation box's size (x, z) once the ground has caught up.
struct WalkStep {
    Vec3 at;
    // The box's y holds the size along z, because the ground lies in the x-z plane.
    platform::Vec2 box;
};

// The template registry and the object pool outlive a single test, so both are emptied before and
// after each one. Otherwise a pooled tile from one test could be handed out in the next and upset
// the counts.
class GroundTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Templates::clearRegistry();
        game::GameObjectPool::Instance().ClearAllPool();
        // A fixed seed keeps the number, kind and spread of the decorations the same from run to
        // run, which the range checks below rely on.
        platform::Random::seed(7);
        // The object is created as "tile" but is later found as "PlaneBase1", the last part of the
        // template path. That name is also the key under which the pool counts it.
        platform::Templates::registerTemplate(
            "Prefabs/Plane/PlaneBase1",
            [](platform::Transform* parent) -> SceneObject& { return SceneObject::create("tile", parent); });
        // Decorations keep the names given here, and the tests tell small from big by them.
        platform::Templates::registerTemplate("Deco/Small", [](platform::Transform* parent) -> SceneObject& {
            return SceneObject::create("small", parent);
        });
        platform::Templates::registerTemplate("Deco/Big", [](platform::Transform* parent) -> SceneObject& {
            return SceneObject::create("big", parent);
        });
        player = &SceneObject::create("Player");
        SceneObject& root = SceneObject::create("Ground");
        // Tiles and decorations hang under different parents, so the child count of one group is
        // not mixed with the other.
        planes = &SceneObject::create("Planes", &root.transform());
        elements = &SceneObject::create("Elements", &root.transform());
        ground = &root.addComponent<GroundController>();
        ground->playerTransform = &player->transform();
        ground->planeGroup = &planes->transform();
        ground->planeElementGroupTrans = &elements->transform();
        ground->planeSmallElements = {"Deco/Small"};
        ground->planeBigElements = {"Deco/Big"};
    }
    void TearDown() override {
        // The pool is emptied while the engine still stands, before the base class takes it down.
        game::GameObjectPool::Instance().ClearAllPool();
        platform::Templates::clearRegistry();
        EngineTest::TearDown();
    }

    // Advances game time past `seconds` and gives the ground one update.
    void updateAfter(float seconds) {
        // Time passes before the update, so the ground's interval checks see the whole of
        // `seconds`.
        runFor(seconds);
        ground->doUpdate();
    }
    // Drops the key's y and sorts the spots, so a comparison with grid() ignores the order in
    // which tiles were laid. Exact float comparison works because the coordinates are whole
    // multiples of 60.
    std::set<std::pair<float, float>> tileSpots() const {
        std::set<std::pair<float, float>> spots;
        for (const auto& [key, ref] : ground->tilePlane) spots.insert({key.x, key.z});
        return spots;
    }
    // Every x paired with every z: four x values and three z values make twelve spots.
    static std::set<std::pair<float, float>> grid(std::initializer_list<float> xs,
                                                  std::initializer_list<float> zs) {
        std::set<std::pair<float, float>> spots;
        for (float x : xs)
            for (float z : zs) spots.insert({x, z});
        return spots;
    }

    SceneObject* player = nullptr;
    SceneObject* planes = nullptr;
    SceneObject* elements = nullptr;
    GroundController* ground = nullptr;
};

TEST_F(GroundTest, SetUpClearsSceneTilesAndLaysOneAtTheOrigin) {
    // A child that the controller did not lay stands in for tiles left in the scene; starting the
    // ground must remove it.
    SceneObject::create("leftover", &planes->transform());
    ground->initGroundController();
    EXPECT_EQ(tileSpots(), grid({0.f}, {0.f}));
    const std::size_t decorations = ground->planeElementList.size();
    // Each tile brings 40 to 59 decorations, so with one tile the list size shows that range
    // directly.
    EXPECT_GE(decorations, 40u);
    EXPECT_LE(decorations, 59u);
    EXPECT_EQ(elements->transform().childCount(), decorations);
    frames(1);  // the leftover goes at the end of the frame
    ASSERT_EQ(planes->transform().childCount(), 1u);
    EXPECT_EQ(planes->transform().child(0)->object().name(), "PlaneBase1");
}

TEST_F(GroundTest, TimersAreStrictAndTheFirstRealFrameRunsBoth) {
    ground->initGroundController();
    ground->doUpdate();  // game time is still exactly 0: neither test holds
    EXPECT_EQ(ground->tilePlane.size(), 1u);
    EXPECT_EQ(ground->navBoxSize(), platform::Vec2(0.f, 0.f));
    // A millisecond is enough: the first check does not wait for a full interval, only for game
    // time to leave 0.
    updateAfter(0.001f);
    EXPECT_EQ(ground->tilePlane.size(), 9u);
    EXPECT_EQ(ground->navBoxSize(), platform::Vec2(120.f, 120.f));
}

TEST_F(GroundTest, StandingNearTheOriginKeepsExactlyNineTiles) {
    ground->initGroundController();
    // 59.9 and -59.9 both truncate to 0, so this is nearly as far as the player can go while still
    // counting as on the origin tile.
    player->transform().setPosition(Vec3{59.9f, 0.f, -59.9f});
    for (int i = 0; i < 4; ++i) updateAfter(2.1f);
    EXPECT_EQ(tileSpots(), grid({-60.f, 0.f, 60.f}, {-60.f, 0.f, 60.f}));
    // The set of spots would hide two tiles on one spot; the child count would not.
    EXPECT_EQ(planes->transform().childCount(), 9u);
}

TEST_F(GroundTest, CrossingIntoTheNextTileLaysTheNewColumnOnlyAtTheNextCheck) {
    ground->initGroundController();
    updateAfter(0.1f);
    ASSERT_EQ(ground->tilePlane.size(), 9u);
    // 60 is the first x belonging to the next tile. Its neighbours are 0, 60 and 120, so only the
    // three tiles at x = 120 are missing.
    player->transform().setPosition(Vec3{60.f, 0.f, 0.f});
    updateAfter(1.f);  // the tile check waits 2 s after the last one
    EXPECT_EQ(ground->tilePlane.size(), 9u);
    // 1 + 1.2 = 2.2 s since the last check, past the 2 s limit. The old column at -60 stays: 9 + 3
    // = 12 tiles.
    updateAfter(1.2f);
    EXPECT_EQ(tileSpots(), grid({-60.f, 0.f, 60.f, 120.f}, {-60.f, 0.f, 60.f}));
    // Walking back over laid ground lays nothing new.
    const std::size_t decorations = ground->planeElementList.size();
    // -10 and 30 both truncate to 0, and the nine tiles round the origin are already there.
    player->transform().setPosition(Vec3{-10.f, 0.f, 30.f});
    updateAfter(2.1f);
    EXPECT_EQ(ground->tilePlane.size(), 12u);
    EXPECT_EQ(ground->planeElementList.size(), decorations);
}

TEST_F(GroundTest, TheNavigationBoxOnlyGrowsWithTheFarthestPointReached) {
    ground->initGroundController();
    // Each side is twice the farthest distance from 0 on its axis plus 120: 2 * 200 + 120 = 520
    // and 2 * 35 + 120 = 190. At x = -150 the result would be 420, so 520 stays; -210.5 then gives
    // 541. The two axes grow independently, and the sign of the position does not matter.
    const WalkStep walk[] = {
        {Vec3{0.f, 0.f, 0.f}, {120.f, 120.f}},       {Vec3{200.f, 0.f, -35.f}, {520.f, 190.f}},
        {Vec3{-150.f, 0.f, 10.f}, {520.f, 190.f}},   {Vec3{0.f, 0.f, 0.f}, {520.f, 190.f}},
        {Vec3{-210.5f, 0.f, 300.f}, {541.f, 720.f}},
    };
    for (const auto& [at, box] : walk) {
        player->transform().setPosition(at);
        updateAfter(2.1f);
        EXPECT_EQ(ground->navBoxSize(), box) << at.x << "," << at.z;
    }
}

TEST_F(GroundTest, DecorationsAreScatteredOverTheirTile) {
    ground->initGroundController();
    // 130 truncates to 120 and -70 to -60. The columns round it are 60, 120 and 180, so the origin
    // tile is not among the nine and makes a tenth.
    player->transform().setPosition(Vec3{130.f, 0.f, -70.f});  // tile (120, -60)
    updateAfter(0.1f);
    ASSERT_EQ(ground->tilePlane.size(), 10u);  // the origin tile and the 3 x 3 round (120, -60)
    int big = 0;
    for (SceneObject* element : ground->planeElementList) {
        ASSERT_EQ(element->transform().parent(), &elements->transform());
        const Vec3 p = element->transform().position();
        // Tiles are centred on their keys, so rounding to the nearest multiple of 60 finds the
        // centre and nothing may lie more than 30 from it. A point exactly on an edge is 30 from
        // both centres and passes either way.
        const float tx = std::round(p.x / 60.f) * 60.f, tz = std::round(p.z / 60.f) * 60.f;
        EXPECT_LE(std::fabs(p.x - tx), 30.001f);
        EXPECT_LE(std::fabs(p.z - tz), 30.001f);
        // The heights vary by a few hundredths, from -0.01 to 0.04; the extra 0.0001 allows for
        // float rounding.
        EXPECT_GE(p.y, -0.0101f);
        EXPECT_LE(p.y, 0.0401f);
        const float s = element->transform().localScale().x;
        EXPECT_GE(s, 0.8f);
        EXPECT_LE(s, 1.1f);
        if (element->name() == "big") ++big;
    }
    // About one in five is big (10 tiles give 400 to 590 decorations).
    const double share = static_cast<double>(big) / static_cast<double>(ground->planeElementList.size());
    // With at least 400 independent draws at one in five, the share's standard deviation is about
    // 0.02, so these bounds lie some four deviations either side of 0.2.
    EXPECT_GT(share, 0.12);
    EXPECT_LT(share, 0.28);
}

TEST_F(GroundTest, ResetRecyclesTilesAndStartsAgainFromOneTile) {
    ground->initGroundController();
    updateAfter(0.1f);
    ASSERT_EQ(ground->tilePlane.size(), 9u);
    // All nine tiles go back to the pool before the new origin tile is taken from it, which leaves
    // 9 - 1 = 8 waiting.
    ground->initLv();
    frames(1);
    EXPECT_EQ(tileSpots(), grid({0.f}, {0.f}));
    // The new origin tile came out of the pool; the other eight wait there.
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount("PlaneBase1"), 8);
    // Pooled tiles keep their parent, so the group still counts eight waiting tiles and one in
    // use.
    EXPECT_EQ(planes->transform().childCount(), 9u);
    // Nine tiles had at least 360 decorations, so a list this short shows that the old ones were
    // dropped from it.
    EXPECT_GE(ground->planeElementList.size(), 40u);
    EXPECT_LE(ground->planeElementList.size(), 59u);
}

TEST_F(GroundTest, AMissingDecorationListOrTileTemplateDoesNotCrash) {
    // With the big list empty, every decoration has to come from the small one.
    ground->planeBigElements.clear();
    ground->initGroundController();
    for (SceneObject* element : ground->planeElementList) EXPECT_EQ(element->name(), "small");
    platform::Templates::clearRegistry();
    ground->initLv();  // the recycled tile comes back from the pool
    EXPECT_EQ(tileSpots(), grid({0.f}, {0.f}));
    // No tile in the pool and no template: the ground stays bare and keeps running.
    updateAfter(0.1f);
    EXPECT_EQ(ground->tilePlane.size(), 1u);
    // Laying tiles and sizing the box are separate steps: the eight neighbours could not be made,
    // yet the box still reached its first size.
    EXPECT_EQ(ground->navBoxSize(), platform::Vec2(120.f, 120.f));
}

TEST_F(GroundTest, ABossArenaClosesInAndStopsGrowingTheGround) {
    ground->initGroundController();
    // 2 * 40 + 120 = 200 along x, while z stays at 120. Unequal sides show that each one shrinks
    // down to the limit by itself.
    player->transform().setPosition(Vec3{-40.f, 0.f, 0.f});
    updateAfter(0.1f);
    ASSERT_EQ(ground->navBoxSize(), platform::Vec2(200.f, 120.f));
    SceneObject& arena = SceneObject::create("Arena");
    ground->bossBattleAreaPic = &arena;
    ground->isBossBattle = true;
    // Outside a boss battle, standing at 400 would widen the box to 920.
    player->transform().setPosition(Vec3{400.f, 0.f, 0.f});
    // The shrink goes by updates, not seconds, so no time needs to pass. The longer side needs
    // about (200 - 24.1) / 0.1 = 1759 updates, and 2000 leaves room to see that it stops.
    for (int i = 0; i < 2000; ++i) ground->doUpdate();
    // Each side shrinks by 0.1 a frame while above 24.1; no tiles are laid meanwhile.
    EXPECT_NEAR(ground->navBoxSize().x, 24.1f, 0.1f);
    // The last step starts above 24.1 and may end up to 0.1 below it, hence a range and an upper
    // bound instead of one value.
    EXPECT_LE(ground->navBoxSize().x, 24.1f);
    EXPECT_NEAR(ground->navBoxSize().y, 24.1f, 0.1f);
    EXPECT_EQ(ground->tilePlane.size(), 9u);
    // The picture takes the box's z size as its y scale.
    EXPECT_EQ(arena.transform().localScale(), Vec3(ground->navBoxSize().x, ground->navBoxSize().y, 0.f));
}

// The ground as the battle scene wires it: the box sizes go to the navigation-mesh builder.
class GroundWithBuilderTest : public GroundTest {
protected:
    void SetUp() override {
        GroundTest::SetUp();
        platform::NavMesh::install();
        builder = &ground->object().addComponent<platform::NavMeshBuilder>();
        // Only the height is set in advance. Width and depth start at 0 and are the ground's to
        // fill in, while the 10 must survive every resize.
        builder->setSize(Vec3{0.f, 10.f, 0.f});
        ground->navBuilder = builder;
    }
    void TearDown() override {
        // The mesh is shared beyond this fixture, so it is cleared too, after the ground and its
        // scene are gone.
        GroundTest::TearDown();
        platform::NavMesh::clear();
    }
    platform::NavMeshBuilder* builder = nullptr;
};

TEST_F(GroundWithBuilderTest, TheBuilderGetsTheWidenedBoxAndKeepsItsHeight) {
    ground->initGroundController();
    const WalkStep walk[] = {
        {Vec3{0.f, 0.f, 0.f}, {120.f, 120.f}},
        {Vec3{200.f, 0.f, -35.f}, {520.f, 190.f}},
        {Vec3{-150.f, 0.f, 10.f}, {520.f, 190.f}},
    };
    for (const auto& [at, box] : walk) {
        player->transform().setPosition(at);
        updateAfter(2.1f);
        // The two-part box is spread over the builder's x and z, with the preset height between
        // them.
        EXPECT_EQ(builder->size(), Vec3(box.x, 10.f, box.y)) << at.x << "," << at.z;
    }
    EXPECT_GE(platform::NavMesh::boxSize().x, 520.f);
}

TEST_F(GroundWithBuilderTest, ABossArenaLowersTheBuildersBoxItself) {
    ground->initGroundController();
    player->transform().setPosition(Vec3{-40.f, 0.f, 0.f});
    updateAfter(0.1f);
    ASSERT_EQ(builder->size(), Vec3(200.f, 10.f, 120.f));
    SceneObject& arena = SceneObject::create("Arena");
    ground->bossBattleAreaPic = &arena;
    ground->isBossBattle = true;
    ground->doUpdate();
    // One update takes 0.1 off each side: 200 becomes 199.9 and 120 becomes 119.9.
    EXPECT_NEAR(builder->size().x, 199.9f, 1e-3f);
    EXPECT_NEAR(builder->size().z, 119.9f, 1e-3f);
    for (int i = 0; i < 2000; ++i) ground->doUpdate();
    EXPECT_NEAR(builder->size().x, 24.1f, 0.1f);
    EXPECT_LE(builder->size().x, 24.1f);
    EXPECT_NEAR(builder->size().z, 24.1f, 0.1f);
    EXPECT_FLOAT_EQ(builder->size().y, 10.f);
    EXPECT_EQ(arena.transform().localScale(), Vec3(builder->size().x, builder->size().z, 0.f));
}

TEST_F(GroundTest, TilesLieUnturnedAndDecorationsTurnOnlyAboutTheVertical) {
    // A tile template that comes turned: the ground must lay it flat and square to the grid.
    platform::Templates::registerTemplate(
        "Prefabs/Plane/PlaneBase1", [](platform::Transform* parent) -> SceneObject& {
            SceneObject& tile = SceneObject::create("tile", parent);
            // With this tilt and turn left in place, w would be about 0.92, well outside the
            // tolerance used below.
            tile.transform().setLocalRotation(platform::eulerToQuat(Vec3{10.f, 45.f, 0.f}));
            return tile;
        });
    ground->initGroundController();
    updateAfter(0.1f);
    ASSERT_EQ(ground->tilePlane.size(), 9u);
    for (const auto& [key, ref] : ground->tilePlane) {
        const platform::Quat q = ref.get()->transform().localRotation();
        // A quaternion and its negative are the same rotation, so no rotation means w is 1 or -1,
        // hence the absolute value.
        EXPECT_NEAR(std::fabs(q.w), 1.f, 1e-6f) << key.x << "," << key.z;
    }
    // Each starts at the opposite end of the range, so the first yaw replaces them both.
    float lowest = 360.f, highest = 0.f;
    for (SceneObject* element : ground->planeElementList) {
        const platform::Transform& t = element->transform();
        // The dot product is the cosine of the tilt; 0.9999 allows less than one degree.
        EXPECT_GT(glm::dot(t.up(), Vec3(0.f, 1.f, 0.f)), 0.9999f) << "upright";
        float yaw = glm::degrees(std::atan2(t.forward().x, t.forward().z));
        // atan2 gives -180 to 180 degrees; this moves the negative half up, so -90 becomes 270.
        if (yaw < 0.f) yaw += 360.f;
        lowest = std::min(lowest, yaw);
        highest = std::max(highest, yaw);
    }
    // Several hundred turns spread over the whole circle.
    EXPECT_LT(lowest, 10.f);
    // Nine tiles bring at least 360 decorations, so an even spread puts about ten in each
    // 10-degree end of the circle.
    EXPECT_GT(highest, 350.f);
}
