// The hero steered by velocity and enemies chasing it, on ground laid out as a battle lays it:
// the box built round the origin, decorations made where their template puts them and then
// placed, turned and scaled. The hero walks every way from anywhere (the origin, either side of
// cell and tile borders in all four quadrants) and slides along rocks and trees; a chaser walks
// straight at a hero across the origin and across tile borders.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/nav/Nav.h"
#include "platform/scene/SceneObject.h"

using namespace platform;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kHeroSpeed = 6.f;
constexpr float kHeroRadius = 0.45f;
constexpr float kRockRadius = 1.3f;
constexpr float kTreeRadius = 0.6f;
const Vec2 kRockAt{10.f, -10.f};
const Vec2 kTreeAt{-10.f, 10.f};

Vec2 flat(const Vec3& p) {
    return Vec2{p.x, p.z};
}

// The ground of a battle's start: the builder's box, and a rock, a tree and a few far
// decorations made at the origin (where a template makes them) and then placed.
void layGround() {
    SceneObject& ground = SceneObject::create("Ground");
    auto& builder = ground.addComponent<NavMeshBuilder>();
    builder.setUpReach = 36.f;
    builder.setSize({120.f, 10.f, 120.f});
    struct Decoration {
        Vec2 at;
        float radius;
        float yaw;
        float scale;
    };
    const Decoration decorations[] = {
        {kRockAt, kRockRadius, 0.f, 1.f},          {kTreeAt, kTreeRadius, 0.f, 1.f},
        {{40.f, 35.f}, kRockRadius, 70.f, 0.9f},   {{-38.f, -41.f}, kTreeRadius, 200.f, 1.1f},
        {{-45.f, 30.f}, kRockRadius, 300.f, 0.8f},
    };
    for (const Decoration& d : decorations) {
        SceneObject& o = SceneObject::create("decoration");
        NavObstacleShape shape;
        shape.cylinder = true;
        shape.radius = d.radius;
        o.addComponent<NavObstacle>(shape);
        o.transform().setRotation(eulerToQuat(Vec3{0.f, d.yaw, 0.f}));
        o.transform().setPosition({d.at.x, 0.02f, d.at.y});
        o.transform().setLocalScale(Vec3{d.scale});
    }
    ground.getComponent<NavMeshBuilder>()->initialize();
}

NavAgent& makeHero(Vec3 at) {
    NavAgentSettings st;
    st.radius = kHeroRadius;
    st.speed = kHeroSpeed;
    st.avoidance = false;
    st.updateRotation = false;
    SceneObject& o = SceneObject::create("hero");
    o.transform().setPosition(at);
    return o.addComponent<NavAgent>(st);
}

class NavWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        NavMesh::install();
        layGround();
    }
    void TearDown() override {
        Engine::reset();
        NavMesh::clear();
    }
};

// ---- the hero steered by velocity -------------------------------------------------------

struct SteerCase {
    std::string name;
    Vec2 start;
    enum Near { Open, Rock, Tree } near = Open;
};
void PrintTo(const SteerCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<SteerCase> steerCases() {
    std::vector<SteerCase> cases{{"Spawn", {0.f, 0.f}}, {"AboutOneOne", {1.f, 1.f}}};
    // Just either side of a cell border (cells of 0.5) and of a tile border (tiles of 24) in
    // each quadrant; the origin is both.
    const struct {
        const char* name;
        float border;
    } borders[] = {{"Cell", 0.5f}, {"Tile", 24.f}, {"Origin", 0.f}};
    const struct {
        const char* name;
        float sx, sz;
    } quadrants[] = {{"PlusPlus", 1.f, 1.f},
                     {"MinusPlus", -1.f, 1.f},
                     {"MinusMinus", -1.f, -1.f},
                     {"PlusMinus", 1.f, -1.f}};
    for (const auto& b : borders)
        for (const auto& q : quadrants)
            for (const float side : {-0.01f, 0.01f}) {
                const float v = b.border + side;
                if (b.border == 0.f && side < 0.f) continue;  // the origin's other side is the next quadrant
                cases.push_back({std::string(b.name) + q.name + (side < 0.f ? "Inside" : "Outside"),
                                 {q.sx * v, q.sz * v}});
            }
    // On a tile border along one axis only.
    cases.push_back({"TileEdgeX", {-24.01f, 3.f}});
    cases.push_back({"TileEdgeZ", {5.f, 23.99f}});
    // Beside a rock and a tree, 0.4 clear of them.
    cases.push_back({"WestOfRock", kRockAt - Vec2{kRockRadius + kHeroRadius + 0.4f, 0.f}, SteerCase::Rock});
    cases.push_back({"NorthOfRock", kRockAt + Vec2{0.f, kRockRadius + kHeroRadius + 0.4f}, SteerCase::Rock});
    cases.push_back({"EastOfTree", kTreeAt + Vec2{kTreeRadius + kHeroRadius + 0.4f, 0.f}, SteerCase::Tree});
    cases.push_back({"SouthWestOfTree", kTreeAt - Vec2{0.9f, 0.9f}, SteerCase::Tree});
    return cases;
}

class NavHeroSteering : public NavWorldTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(NavHeroSteering, EveryWayForOneSecondCoversTheGroundOrSlidesAlongTheObstacle) {
    const SteerCase& c = GetParam();
    NavAgent& hero = makeHero({c.start.x, 0.f, c.start.y});
    Engine::runFrame(kDt);
    const Vec2 obstacleAt = c.near == SteerCase::Rock ? kRockAt : kTreeAt;
    const float obstacleRadius = c.near == SteerCase::Rock ? kRockRadius : kTreeRadius;
    for (int d = 0; d < 8; ++d) {
        SCOPED_TRACE("direction " + std::to_string(d * 45) + " degrees from +x toward +z");
        // From the start each time, as the battle puts the hero: its object moved from outside.
        hero.setVelocity(Vec3{0.f});
        hero.transform().setPosition({c.start.x, 0.f, c.start.y});
        Engine::runFrame(kDt);
        const Vec2 from = flat(hero.transform().position());
        ASSERT_LT(glm::length(from - c.start), 1e-3f)
            << "the start is open ground; the hero stands where it was put";
        const float angle = static_cast<float>(d) * 0.785398163f;
        const Vec2 dir{std::cos(angle), std::sin(angle)};
        float nearest = 1e9f;
        for (int f = 0; f < 60; ++f) {
            hero.setVelocity(Vec3{dir.x, 0.f, dir.y} * kHeroSpeed);
            Engine::runFrame(kDt);
            nearest = std::min(nearest, glm::length(flat(hero.transform().position()) - obstacleAt));
        }
        const Vec2 moved = flat(hero.transform().position()) - from;
        const float along = glm::dot(moved, dir);
        if (c.near == SteerCase::Open) {
            EXPECT_GT(along, 0.8f * kHeroSpeed) << "moved " << moved.x << ", " << moved.y;
            EXPECT_LT(std::abs(moved.x * dir.y - moved.y * dir.x), 0.1f) << "straight on open ground";
            continue;
        }
        // Never into the obstacle; on its way round it keeps going where the wall lets it.
        EXPECT_GT(nearest, obstacleRadius) << "the hero walked into the obstacle";
        const Vec2 toObstacle = glm::normalize(obstacleAt - from);
        const float into = glm::dot(dir, toObstacle);
        if (into < 0.3f) {
            EXPECT_GT(along, 0.8f * kHeroSpeed) << "moved " << moved.x << ", " << moved.y;
        } else if (into < 0.95f) {
            // Slanting into it: the part of the motion along its side carries the hero on.
            const float sideways = std::sqrt(1.f - into * into);
            EXPECT_GT(glm::length(moved), 0.5f * sideways * kHeroSpeed)
                << "moved " << moved.x << ", " << moved.y;
            EXPECT_GT(along, 0.f);
        } else {
            // Straight into it: up against it, or round it and on beyond.
            const float gap = glm::length(flat(hero.transform().position()) - obstacleAt) - obstacleRadius;
            const bool beyond = glm::dot(flat(hero.transform().position()) - obstacleAt, dir) > 0.f;
            EXPECT_TRUE(gap < kHeroRadius + 0.6f || beyond)
                << "stopped short of the obstacle; moved " << moved.x << ", " << moved.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FromEverywhere, NavHeroSteering, ::testing::ValuesIn(steerCases()),
                         [](const ::testing::TestParamInfo<SteerCase>& row) { return row.param.name; });

// ---- an enemy chasing the hero -----------------------------------------------------------

struct ChaseCase {
    const char* name;
    Vec2 from, hero;
    int chasers;  // one walks its own way; a pack shares a flow field
};
void PrintTo(const ChaseCase& c, std::ostream* os) {
    *os << c.name;
}

class NavChaseAcross : public NavWorldTest, public ::testing::WithParamInterface<ChaseCase> {};

TEST_P(NavChaseAcross, TheChaserWalksStraightAtTheHeroAndReachesIt) {
    const ChaseCase& c = GetParam();
    NavAgent& hero = makeHero({c.hero.x, 0.f, c.hero.y});
    NavAgentSettings st;
    st.radius = 0.45f;
    st.speed = 3.5f;
    st.acceleration = 12.f;
    st.stoppingDistance = 0.9f;
    std::vector<NavAgent*> chasers;
    const Vec2 way = glm::normalize(c.hero - c.from);
    const Vec2 across{-way.y, way.x};
    for (int i = 0; i < c.chasers; ++i) {
        const Vec2 at = c.from + across * (1.2f * static_cast<float>(i - c.chasers / 2));
        SceneObject& o = SceneObject::create("enemy");
        o.transform().setPosition({at.x, 0.f, at.y});
        chasers.push_back(&o.addComponent<NavAgent>(st));
    }
    Engine::runFrame(kDt);
    hero.setVelocity(Vec3{0.f});
    ASSERT_LT(glm::length(flat(hero.transform().position()) - c.hero), 1e-3f);
    const float distance = glm::length(c.hero - c.from);
    const int frameCount = static_cast<int>((distance / st.speed + 1.5f) * 60.f);
    std::vector<float> offLine(chasers.size(), 0.f);
    for (int f = 0; f < frameCount; ++f) {
        if (f % 6 == 0) {
            for (NavAgent* a : chasers) ASSERT_TRUE(a->setDestination(hero.transform().position()));
        }
        Engine::runFrame(kDt);
        for (std::size_t k = 0; k < chasers.size(); ++k) {
            const Vec2 p = flat(chasers[k]->transform().position());
            const Vec2 start =
                c.from + across * (1.2f * static_cast<float>(static_cast<int>(k) - c.chasers / 2));
            // Off the line from its start to the hero.
            const Vec2 line = glm::normalize(c.hero - start);
            offLine[k] = std::max(offLine[k], std::abs((p - start).x * line.y - (p - start).y * line.x));
        }
    }
    for (std::size_t k = 0; k < chasers.size(); ++k) {
        SCOPED_TRACE("chaser " + std::to_string(k));
        const float left = glm::length(flat(chasers[k]->transform().position()) - c.hero);
        EXPECT_LT(left, st.stoppingDistance + kHeroRadius + 1.2f) << "short of the hero by " << left;
        EXPECT_LT(offLine[k], c.chasers == 1 ? 0.3f : 1.f) << "a detour on open ground";
    }
}

INSTANTIATE_TEST_SUITE_P(
    OverBorders, NavChaseAcross,
    ::testing::Values(ChaseCase{"AcrossTheOriginSouthWestToNorthEast", {-7.f, -7.f}, {6.f, 6.f}, 1},
                      ChaseCase{"AcrossTheOriginEastToWest", {8.f, 0.3f}, {-8.f, -0.3f}, 1},
                      ChaseCase{"AcrossTheOriginNorthToSouth", {0.2f, 9.f}, {-0.2f, -9.f}, 1},
                      ChaseCase{"ToTheHeroAtTheSpawn", {-9.f, 4.f}, {0.f, 0.f}, 1},
                      ChaseCase{"PackAcrossTheOrigin", {-8.f, 6.f}, {7.f, -5.f}, 3},
                      ChaseCase{"PackToTheHeroAtTheSpawn", {8.f, 8.f}, {0.f, 0.f}, 3},
                      ChaseCase{"AcrossATileBorderPlusPlus", {20.f, 21.f}, {28.f, 27.f}, 1},
                      ChaseCase{"AcrossATileBorderMinusMinus", {-20.f, -27.f}, {-28.f, -20.f}, 1},
                      ChaseCase{"AcrossATileCornerMinusPlus", {-30.f, 18.f}, {-18.f, 30.f}, 1},
                      ChaseCase{"AlongATileBorder", {24.f, -12.f}, {24.f, -1.f}, 1},
                      ChaseCase{"PackAcrossATileBorderPlusMinus", {18.f, -20.f}, {30.f, -28.f}, 3}),
    [](const ::testing::TestParamInfo<ChaseCase>& row) { return std::string(row.param.name); });

}  // namespace
