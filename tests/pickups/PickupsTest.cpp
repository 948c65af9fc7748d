/*
 * Runs gems, coins and props in a bare engine, without the battle scene. The fixture sets up what
 * the tests share through singletons: the data folder, physics layers, design tables, save and
 * templates. The flight tests create an object from its template, step the engine once so that it
 * starts, send it towards a hero and judge it by its positions, the pool and the recorded
 * vibrations. The prop tests call a GamePropsController or a prop directly and compare the result
 * with the design tables and the saved levels.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "content/GameLayers.h"
#include "content/pickups/PickupsContent.h"
#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "core/PlayerData.h"
#include "data/ConfigManager.h"
#include "data/ConfigManagers.h"
#include "pickups/Coin.h"
#include "pickups/Exp.h"
#include "pickups/GamePropsController.h"
#include "pickups/Props.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/log/Singletons.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/vibration/VibrationBridge.h"
#include "support/EnumNames.h"

using namespace platform;
using namespace game;

namespace {

// A clean engine with the physics layers, the design tables, the pickup templates and a
// fresh save in a temporary data folder.
class PickupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folders;
        // the removal below clears what an earlier process with the same id may have left.
        dataDir_ = std::filesystem::temp_directory_path() / ("pickups-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir_);
        Files::setDataDir(dataDir_);
        content::GameLayers::define();
        Physics::install();
        data::ConfigManager::LoadConfig(GAME_CONFIG_DATA);
        // Needs the data folder set above, so that the new save is created there.
        PlayerData::Instance().InitData();
        content::registerPickupsContent();
        // The bridge is shared by the whole process, so calls recorded earlier would otherwise
        // count in the coin test.
        VibrationBridge::instance().clearCalls();
    }
    void TearDown() override {
        platform::Singletons::resetAll();  // the store closes before its folder goes
        Files::setDataDir({});
        std::filesystem::remove_all(dataDir_);
    }
    // One fixed step per frame.
    static void step(int n = 1) {
        for (int i = 0; i < n; ++i) Engine::runFrame(0.02f);
    }
    std::filesystem::path dataDir_;
};

TEST_F(PickupsTest, ACaughtGemBacksOffThenRushesInAndReturnsToThePool) {
    SceneObject& hero = SceneObject::create("hero");
    hero.transform().setPosition({3.f, 0.f, 0.f});
    SceneObject* gem = Templates::instantiate("Prefabs/Common/ExpPrefab");
    ASSERT_NE(gem, nullptr);
    step();  // started: names itself
    Exp* exp = gem->getComponent<Exp>();
    ASSERT_NE(exp, nullptr);
    EXPECT_EQ(gem->name(), NodePoolNameConst::EXP);
    exp->flyToPlayer(hero);
    EXPECT_EQ(exp->state, ExpStates::Pool) << "a flying gem is no longer available";
    EXPECT_FALSE(exp->colli->enabled()) << "it cannot be caught twice";

    std::vector<float> xs;
    // The limit of 200 steps, 4 seconds of game time, ends the loop if the gem never arrives.
    for (int i = 0; i < 200 && gem->activeSelf(); ++i) {
        step();
        // xs[i] is the position after step i + 1: xs[15] closes the 16 backward steps and xs[16]
        // follows the step at speed 0.
        xs.push_back(gem->transform().position().x);
    }
    ASSERT_FALSE(gem->activeSelf()) << "collected within 200 steps";
    // Speeds -8 .. -0.5 for 16 steps take it away from the hero, the 17th stands still.
    EXPECT_LT(xs[15], xs[0]);
    // The hero stands at x = 3 and the gem starts from the origin, so a negative x means that it
    // moved away.
    EXPECT_LT(xs[0], 0.f);
    EXPECT_NEAR(xs[16], xs[15], 1e-5f);
    EXPECT_GT(xs[20], xs[16]);
    // The pool files objects by name, so this also relies on the gem having named itself in its
    // first step.
    EXPECT_EQ(GameObjectPool::Instance().GetObjCount(NodePoolNameConst::EXP), 1);
}

TEST_F(PickupsTest, AGemWhoseTargetIsGoneStaysWhereItIs) {
    SceneObject& hero = SceneObject::create("hero");
    SceneObject* gem = Templates::instantiate("Prefabs/Common/ExpPrefab");
    gem->transform().setPosition({5.f, 0.f, 5.f});
    step();
    gem->getComponent<Exp>()->flyToPlayer(hero);
    // No step runs between the catch and this removal, so the gem has not moved yet and x must
    // stay exactly 5.
    SceneObject::destroy(hero);
    // More than the 17 steps a flight needs to turn round, so both backing off and rushing in
    // would show.
    step(30);
    EXPECT_TRUE(gem->activeSelf());
    EXPECT_FLOAT_EQ(gem->transform().position().x, 5.f);
}

struct CoinCase {
    bool allowVibrate;
    int expectedVibrations;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it, a failing case would be shown as raw bytes.
void PrintTo(const CoinCase& c, std::ostream* os) {
    *os << (c.allowVibrate ? "vibration_on" : "vibration_off");
}

// Adds WithParamInterface because PickupsTest is already a Test; TestWithParam would bring in a
// second Test base.
class CoinVibrationTest : public PickupsTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinVibrationTest, ACoinOfThreeVibratesOnceWhenAllowed) {
    PlayerData::Instance().setAllowVibrate(GetParam().allowVibrate);
    SceneObject& hero = SceneObject::create("hero");
    hero.transform().setPosition({0.f, 0.f, 4.f});
    SceneObject* obj = Templates::instantiate(PathConst::Coin);
    ASSERT_NE(obj, nullptr);
    step();
    Coin* coin = obj->getComponent<Coin>();
    // One coin object carries the whole count of 3, which is why a single vibration is expected
    // and not three.
    coin->initCoinCount({0.f, 0.f, 0.f}, 3);
    EXPECT_FLOAT_EQ(coin->moveRate, coin->originMoveRate);
    coin->flyToPlayer(hero);
    std::vector<float> zs;
    for (int i = 0; i < 300 && obj->activeSelf(); ++i) {
        step();
        zs.push_back(obj->transform().position().z);
    }
    ASSERT_FALSE(obj->activeSelf());
    EXPECT_LT(zs[6], 0.f) << "it backs off for the first seven steps";
    EXPECT_EQ(VibrationBridge::instance().calls().size(),
              static_cast<std::size_t>(GetParam().expectedVibrations));
    if (GetParam().expectedVibrations > 0) {
        // Read only when a call is expected, as the list is empty with vibration off.
        EXPECT_EQ(VibrationBridge::instance().calls()[0].milliseconds, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, CoinVibrationTest,
                         ::testing::Values(CoinCase{true, 1}, CoinCase{false, 0}));

struct UnlockCase {
    int level;
    // Compared as a vector, so the order of the ids counts too.
    std::vector<int32_t> ids;
};
void PrintTo(const UnlockCase& c, std::ostream* os) {
    *os << "level_" << c.level;
}

class PropUnlockTest : public PickupsTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(PropUnlockTest, ALevelDropsOnlyThePropsUnlockedByIt) {
    // The design tables unlock props 1..5 at levels 1, 1, 2, 3, 5.
    auto& ctrl = SceneObject::create("props").addComponent<GamePropsController>();
    // A prop is available once the level reaches its unlock level: level 4 takes in those unlocked
    // at 1, 1, 2 and 3 and leaves out prop 5. Level 8 lies above the last unlock and gives all
    // five.
    ctrl.initLv(GetParam().level);
    EXPECT_EQ(ctrl.nowLvPropsIds, GetParam().ids);
    EXPECT_EQ(ctrl.nowExitPropsCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, PropUnlockTest,
                         ::testing::Values(UnlockCase{1, {1, 2}}, UnlockCase{2, {1, 2, 3}},
                                           UnlockCase{4, {1, 2, 3, 4}}, UnlockCase{8, {1, 2, 3, 4, 5}}));

TEST_F(PickupsTest, APropsStrengthFollowsTheSavedLevel) {
    const data::BattlePropsCfg* heal = data::BattlePropsCfgMgr::Instance().GetDataByID(1);
    ASSERT_NE(heal, nullptr);
    // Guards the index below, which goes up to Params[4].
    ASSERT_GE(heal->Params.size(), 5u);
    SceneObject* obj = Templates::instantiate(std::string(PathConst::PropsPathBase) + heal->PrefabName);
    ASSERT_NE(obj, nullptr);
    PropsBase* prop = obj->getComponent<PropsBase>();
    prop->initCfg(heal);
    for (int lv = 1; lv <= 5; ++lv) {
        // The level changes after initCfg, so strength has to follow the save and not a value
        // fixed at set-up: level 3 must give Params[2].
        PlayerData::Instance().updateMagicInfo(1, lv);
        EXPECT_FLOAT_EQ(prop->strength(), heal->Params[static_cast<std::size_t>(lv - 1)]) << "level " << lv;
    }
}

TEST_F(PickupsTest, PropsAreCountedWhileInPlayAndCappedAtTheMaximum) {
    auto& ctrl = SceneObject::create("props").addComponent<GamePropsController>();
    ctrl.initLv(8);
    for (int i = 0; i < 4; ++i) ctrl.createNewProps({10.f, 0.f, 10.f});
    ASSERT_EQ(ctrl.getNowPropsCount(), 4);
    EXPECT_EQ(ctrl.nowExitPropsCount, 4);
    for (PropsBase* p : ctrl.propScripts) {
        const Vec3 pos = p->transform().position();
        // A new prop is scattered around the given point, by at most 1 unit along x and along z.
        EXPECT_LE(std::abs(pos.x - 10.f), 1.f);
        EXPECT_LE(std::abs(pos.z - 10.f), 1.f);
        EXPECT_EQ(p->object().name(), p->cfg->PrefabName) << "filed under its prefab name";
    }
    PropsBase* first = ctrl.propScripts.front();
    // Takes the count from 4 to 3; reporting the same prop again must not bring it down to 2.
    ctrl.handleGetProps(first);
    ctrl.handleGetProps(first);  // a second report changes nothing
    EXPECT_EQ(ctrl.nowExitPropsCount, 3);
    ctrl.recycleAllProps();
    EXPECT_EQ(ctrl.getNowPropsCount(), 0);
    EXPECT_EQ(ctrl.nowExitPropsCount, 0);

    ctrl.maxExitPropsCount = 2;
    // The first two calls fill the maximum of 2 and the other three make nothing.
    for (int i = 0; i < 5; ++i) ctrl.createNewProps({0.f, 0.f, 0.f});
    EXPECT_EQ(ctrl.getNowPropsCount(), 2);
    ctrl.nowLvPropsIds.clear();
    // With the counter back at 0, the maximum does not stop the next call, which leaves the empty
    // id list as the reason. The two props made before are still listed, hence the 2 below.
    ctrl.nowExitPropsCount = 0;
    ctrl.createNewProps({0.f, 0.f, 0.f});
    EXPECT_EQ(ctrl.getNowPropsCount(), 2) << "nothing unlocked, nothing made";
}

}  // namespace
