// The engine owns the physics and navigation worlds: a reset or a shutdown destroys them after
// every scene object, and the next use makes fresh ones.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

using namespace platform;

namespace {

// Resetting on both sides keeps each test apart from its neighbours: SetUp drops whatever ran
// before, and TearDown leaves no worlds or objects behind.
class EngineWorldsTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::reset(); }
    void TearDown() override { Engine::reset(); }

    // The radius is 0.5, so two of these touch when their centres are less than 1 apart. The pairs
    // below stand 0.2 apart and overlap deeply.
    static SceneObject& sphere(const char* name, int layer, Vec3 at) {
        SceneObject& o = SceneObject::create(name);
        o.setLayer(layer);
        o.transform().setPosition(at);
        o.addComponent<Collider>(ShapeDef::sphere(0.5f));
        return o;
    }
    static SceneObject& walker(Vec3 at) {
        SceneObject& o = SceneObject::create("walker");
        o.transform().setPosition(at);
        o.addComponent<NavAgent>();
        return o;
    }
};

TEST_F(EngineWorldsTest, AResetStartsAFreshPhysicsWorldWithNothingOfTheLastOne) {
    Physics::install();
    // These settings differ from a fresh world's, so a world kept across the reset would show in
    // the checks after it.
    Physics::setLayerCollision(3, 3, false);
    Physics::setCrowdLayers(1u << 4);
    Physics::setGravity(Vec3{0.f, -1.f, 0.f});
    sphere("a", 3, {0.f, 0.f, 0.f});
    sphere("b", 3, {0.2f, 0.f, 0.f});
    Physics::step(GameTime::fixedDeltaTime());
    EXPECT_EQ(Physics::contactCount(), 0) << "layer 3 does not meet itself here";
    const PhysicsWorld* before = PhysicsWorld::existing();
    // Without a world here, the null check after the reset would pass without proving anything.
    ASSERT_NE(before, nullptr);

    Engine::reset();
    // Asked before the other queries, because the next use of physics may make a new world.
    EXPECT_EQ(PhysicsWorld::existing(), nullptr) << "destroyed, not kept for the next run";
    EXPECT_EQ(Physics::colliderCount(), 0);
    EXPECT_TRUE(Physics::layersCollide(3, 3)) << "every layer meets every other in a fresh world";
    EXPECT_EQ(Physics::gravity(), Vec3(0.f, -9.81f, 0.f));

    // The same pair on the same layer now touches.
    Physics::install();
    sphere("a", 3, {0.f, 0.f, 0.f});
    sphere("b", 3, {0.2f, 0.f, 0.f});
    Physics::step(GameTime::fixedDeltaTime());
    EXPECT_EQ(Physics::colliderCount(), 2);
    EXPECT_EQ(Physics::contactCount(), 1);
}

TEST_F(EngineWorldsTest, ShutdownWithLiveVolumesBodiesAndAgentsLeavesNoWorldAndNothingDangling) {
    Physics::install();
    NavMesh::install();
    NavMesh::growBox(48.f, 48.f);
    NavMesh::buildAllPending();
    sphere("a", 0, {0.f, 0.f, 0.f});
    sphere("b", 0, {0.2f, 0.f, 0.f});
    // Far from the pair at the origin, so it adds a live body to the shutdown while the contact
    // count stays 1.
    sphere("falling", 0, {9.f, 5.f, 9.f}).addComponent<RigidBody>();
    walker({1.f, 0.f, 1.f});
    walker({40.f, 0.f, 40.f});  // off the mesh: waits
    Engine::runFrame(1.f / 60.f);
    Physics::step(GameTime::fixedDeltaTime());
    ASSERT_EQ(Physics::contactCount(), 1);
    // Two walkers exist, but the one waiting off the mesh is not counted.
    ASSERT_EQ(NavMesh::agentCount(), 1);

    // Nothing is taken down by hand first: a contact, a moving body, a placed agent and a waiting
    // one are all live.
    Engine::shutdown();
    EXPECT_EQ(PhysicsWorld::existing(), nullptr);
    EXPECT_EQ(NavMesh::agentCount(), 0) << "a fresh navigation world has no agents";
    EXPECT_EQ(NavMesh::tileCount(), 0);

    // Everything works again in the worlds made next.
    Engine::reset();
    Physics::install();
    NavMesh::install();
    NavMesh::growBox(48.f, 48.f);
    NavMesh::buildAllPending();
    sphere("a", 0, {0.f, 0.f, 0.f});
    sphere("b", 0, {0.2f, 0.f, 0.f});
    walker({1.f, 0.f, 1.f});
    // Kept so that the end of the test can ask this agent itself, beyond the count, whether it was
    // placed.
    NavAgent* agent = walker({2.f, 0.f, 2.f}).getComponent<NavAgent>();
    ASSERT_NE(agent, nullptr);
    Engine::runFrame(1.f / 60.f);
    Physics::step(GameTime::fixedDeltaTime());
    EXPECT_EQ(Physics::colliderCount(), 2);
    EXPECT_EQ(Physics::contactCount(), 1);
    EXPECT_EQ(NavMesh::agentCount(), 2);
    EXPECT_TRUE(agent->isOnNavMesh());
}

}  // namespace
