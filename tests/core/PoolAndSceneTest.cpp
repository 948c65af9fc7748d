/*
 * Exercises the object pool, the layer lookup, the scene controller and a component that follows a
 * position. RecycleObj files a deactivated object under its current name, and GetObj hands the
 * oldest live one back, activated and no longer held. GetOrCreate asks the pool first and builds
 * from a template when the pool has nothing to give. What a component does on starting or per
 * frame shows after frames() has run, so the tests step the engine before they look.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "core/SceneController.h"
#include "platform/core/EngineFixture.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "support/LogCapture.h"

using namespace game;
using platform::SceneObject;

namespace {

class PoolTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // pool is built with the fixture, before EngineTest::SetUp has run, so it is emptied again
        // once the base set-up is done.
        pool.ClearAllPool();
    }
    GameObjectPool pool;
};

TEST_F(PoolTest, ANeverUsedNameHoldsNothing) {
    EXPECT_EQ(pool.GetObj("Nobody"), nullptr);
    EXPECT_EQ(pool.GetObjCount("Nobody"), 0);
}

TEST_F(PoolTest, RecycledObjectsComeBackOldestFirstAndActive) {
    SceneObject& a = SceneObject::create("Coin");
    SceneObject& b = SceneObject::create("Coin");
    pool.RecycleObj(a);  // the list is made on the fly
    pool.RecycleObj(b);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    EXPECT_EQ(pool.GetObjCount("Coin"), 2);

    EXPECT_EQ(pool.GetObj("Coin"), &a);
    EXPECT_TRUE(a.activeSelf());
    // a goes back in behind b, so the order is now b, a: a returned object waits its turn again
    // instead of coming out first.
    pool.RecycleObj(a);
    EXPECT_EQ(pool.GetObj("Coin"), &b);
    EXPECT_EQ(pool.GetObj("Coin"), &a);
    EXPECT_EQ(pool.GetObj("Coin"), nullptr);
    EXPECT_EQ(pool.GetObjCount("Coin"), 0);
}

TEST_F(PoolTest, TheObjectsNameAtRecyclingIsItsKey) {
    SceneObject& obj = SceneObject::create("Enemy3");
    pool.RecycleObj(obj);
    SceneObject* taken = pool.GetObj("Enemy3");
    ASSERT_EQ(taken, &obj);
    // GetObj took the object out of Enemy3, so the new name decides where the next RecycleObj puts
    // it: under Enemy5, with Enemy3 left at 0.
    taken->setName("Enemy5");
    pool.RecycleObj(*taken);
    EXPECT_EQ(pool.GetObjCount("Enemy3"), 0);
    EXPECT_EQ(pool.GetObj("Enemy5"), &obj);
}

// Which entries are destroyed before the requests, and what the requests then get.
struct StaleCase {
    // Also the suffix of the generated test name, so GoogleTest needs it unique and made of
    // letters, digits and underscores.
    const char* name;
    std::vector<bool> destroyed;  // per held object, oldest first
    std::vector<int> expected;    // index of the object each request gets, -1 for none
};
// Listings and failure traces name the row.
void PrintTo(const StaleCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes WithParamInterface and not TestWithParam, because PoolTest already brings the
// ::testing::Test base and a second one would be ambiguous.
class PoolStaleEntries : public PoolTest, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(PoolStaleEntries, DestroyedEntriesAreSkippedAndLiveOnesBehindThemHandedOut) {
    const StaleCase& c = GetParam();
    std::vector<SceneObject*> held;
    for (std::size_t i = 0; i < c.destroyed.size(); ++i) {
        held.push_back(&SceneObject::create("EXP"));
        pool.RecycleObj(*held.back());
    }
    // Destroys only after all are recycled, so the dead entries really sit in the list. No frame
    // runs before the requests, so the pool has to notice the destruction by itself.
    for (std::size_t i = 0; i < held.size(); ++i)
        if (c.destroyed[i]) SceneObject::destroy(*held[i]);
    // For destroyed {false, true, false} the first request gets object 0, the second drops entry 1
    // and gets object 2, and the third finds nothing, which is the -1.
    for (std::size_t r = 0; r < c.expected.size(); ++r) {
        SceneObject* got = pool.GetObj("EXP");
        SceneObject* want = c.expected[r] < 0 ? nullptr : held[static_cast<std::size_t>(c.expected[r])];
        EXPECT_EQ(got, want) << "request " << r << ", even before the end of the frame frees the destroyed";
        if (got) {
            EXPECT_TRUE(got->activeSelf());
        }
    }
    EXPECT_EQ(pool.GetObjCount("EXP"), 0) << "the stale entries met on the way are dropped";
}

INSTANTIATE_TEST_SUITE_P(
    Pool, PoolStaleEntries,
    ::testing::Values(StaleCase{"OldestDestroyedNextOneHandedOut", {true, false}, {1, -1}},
                      StaleCase{"SeveralDestroyedInFrontOfALiveOne", {true, true, true, false}, {3, -1}},
                      StaleCase{"DestroyedBetweenLiveOnes", {false, true, false}, {0, 2, -1}},
                      StaleCase{"AllDestroyedGivesNothing", {true, true}, {-1}}),
    [](const ::testing::TestParamInfo<StaleCase>& row) { return std::string(row.param.name); });

TEST_F(PoolTest, AfterASceneChangeOnlyObjectsHeldSinceAreHandedOut) {
    platform::Scenes::registerScene("PoolSceneA", [] {});
    platform::Scenes::registerScene("PoolSceneB", [] {});
    platform::Scenes::loadNow("PoolSceneA");
    pool.RecycleObj(SceneObject::create("Coin"));
    pool.RecycleObj(SceneObject::create("Coin"));
    platform::Scenes::loadNow("PoolSceneB");
    // The second battle recycles its first coin behind the two stale entries of the first.
    SceneObject& fresh = SceneObject::create("Coin");
    pool.RecycleObj(fresh);
    // Stale entries count until a request meets them: 3 here, then one GetObj drops two, takes the
    // third and leaves 0.
    EXPECT_EQ(pool.GetObjCount("Coin"), 3);
    EXPECT_EQ(pool.GetObj("Coin"), &fresh);
    EXPECT_EQ(pool.GetObjCount("Coin"), 0);
    EXPECT_EQ(pool.GetObj("Coin"), nullptr);
}

TEST_F(PoolTest, CopiesOfDifferentTemplatesUnderOneNameAreInterchangeable) {
    platform::Templates::registerTemplate("Test/Small", [](platform::Transform* p) -> SceneObject& {
        return SceneObject::create("small copy", p);
    });
    platform::Templates::registerTemplate("Test/Big", [](platform::Transform* p) -> SceneObject& {
        return SceneObject::create("big copy", p);
    });
    // The pool is empty for both calls, so each builds from its template; the rename from "small
    // copy" to "Shared" is what lets RecycleObj file both under one key.
    SceneObject* small = pool.GetOrCreate("Shared", "Test/Small");
    SceneObject* big = pool.GetOrCreate("Shared", "Test/Big");
    ASSERT_TRUE(small && big);
    EXPECT_EQ(small->name(), "Shared") << "a new copy is given the pool name";
    pool.RecycleObj(*big);
    pool.RecycleObj(*small);
    EXPECT_EQ(pool.GetOrCreate("Shared", "Test/Small"), big) << "whichever was recycled first";

    LogCapture log;
    EXPECT_EQ(pool.GetOrCreate("Nothing", "Test/Missing"), nullptr);
    // The registry is static, so the two test templates would otherwise stay for later tests.
    platform::Templates::clearRegistry();
}

// Layer numbers are looked up once, at the first use; this is the only test that uses them.
TEST(LayerConstTest, NumbersOfTheDefinedLayersAndMinusOneForAnUndefinedOne) {
    platform::Layers::define(8, "Player");
    platform::Layers::define(9, "Enemy");
    platform::Layers::define(10, "exp");
    platform::Layers::define(11, "coin");
    EXPECT_EQ(LayerConst::DEFAULT(), 0);
    EXPECT_EQ(LayerConst::PLAYER(), 8);
    EXPECT_EQ(LayerConst::ENEMY(), 9);
    EXPECT_EQ(LayerConst::EXP(), 10);
    EXPECT_EQ(LayerConst::COIN(), 11);
    // This first use comes before "props" is defined, and the -1 is kept even after layer 12 gets
    // that name, so a layer has to be defined before its number is first asked for.
    EXPECT_EQ(LayerConst::PROPS(), -1);
    platform::Layers::define(12, "props");
    EXPECT_EQ(LayerConst::PROPS(), -1) << "looked up once";
    EXPECT_EQ(platform::Layers::nameToLayer(LayerConst::Layer_Player), LayerConst::PLAYER());
}

class SceneServicesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Scenes::registerScene("Home", [] {});
        platform::Scenes::registerScene("Battle", [] {});
        platform::Scenes::loadNow("Home");
    }
};

TEST_F(SceneServicesTest, SceneControllerSwitchesScenesAndSurvivesThem) {
    SceneObject& holder = SceneObject::create("SceneController");
    holder.addComponent<SceneController>();
    EXPECT_EQ(SceneController::ins, nullptr) << "published when it starts";
    frames(1);
    ASSERT_NE(SceneController::ins, nullptr);
    EXPECT_TRUE(SceneController::ins->judgeIsNowScene("Home"));
    EXPECT_FALSE(SceneController::ins->judgeIsNowScene("home")) << "case counts";

    SceneController::ins->loadScene("Battle");
    frames(1);
    ASSERT_NE(SceneController::ins, nullptr) << "it survives the scene change";
    EXPECT_TRUE(SceneController::ins->judgeIsNowScene("Battle"));
    // Resetting the engine destroys the holder; an ins left set would point to a freed controller.
    platform::Engine::reset();
    EXPECT_EQ(SceneController::ins, nullptr) << "a destroyed controller unpublishes itself";
}

TEST_F(SceneServicesTest, SanmenTestFollowsThePositionOnly) {
    SceneObject& target = SceneObject::create("target");
    SceneObject& self = SceneObject::create("self");
    auto& follow = self.addComponent<SanmenTest>();
    follow.targetTrans = &target.transform();
    follow.selfTrans = &self.transform();
    // Self gets a turn and a scale unlike the target's (45 against 90 degrees, 2 against a scale
    // never set), so copying more than the position would show below.
    self.transform().setEulerAngles({0.f, 45.f, 0.f});
    self.transform().setLocalScale({2.f, 2.f, 2.f});
    target.transform().setPosition({3.f, 1.f, -4.f});
    target.transform().setEulerAngles({0.f, 90.f, 0.f});
    frames(1);
    const platform::Vec3 p = self.transform().position();
    EXPECT_FLOAT_EQ(p.x, 3.f);
    EXPECT_FLOAT_EQ(p.y, 1.f);
    EXPECT_FLOAT_EQ(p.z, -4.f);
    EXPECT_NEAR(self.transform().eulerAngles().y, 45.f, 1e-3f);
    EXPECT_FLOAT_EQ(self.transform().localScale().x, 2.f);
}

}  // namespace
