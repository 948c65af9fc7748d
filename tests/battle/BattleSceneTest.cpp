// The "BattleScene" as the game builds it: the saved chapter starts before the first frame, the
// ground and the first enemy come in the first frame, the joystick lifts a pause.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "battle/EnemyCreateController.h"
#include "battle/GameController.h"
#include "support/GameControllerAccess.h"
#include "battle/GroundController.h"
#include "content/Content.h"
#include "content/GameLayers.h"
#include "content/battle/BattleContent.h"
#include "core/EventManager.h"
#include "core/GameObjectPool.h"
#include "core/GamePause.h"
#include "core/PlayerData.h"
#include "data/ConfigManager.h"
#include "enemies/EnemyBase.h"
#include "platform/anim/Animator.h"
#include "platform/core/EngineFixture.h"
#include "platform/files/Files.h"
#include "platform/input/Joystick.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/store/SettingsStore.h"
#include "core/BattleSettings.h"
#include "player/PlayerBase.h"
#include "tablegen/TableBuild.h"
#include "support/EnumNames.h"

namespace {

using game::GameController;
using game::GameStates;

class BattleSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("battle-scene-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        platform::Files::setDataDir(dir_);
        platform::SettingsStore::closeInstance();
        const tablegen::BuildResult built = tablegen::buildTables(GAME_SOURCE_DIR "/design/tables");
        ASSERT_TRUE(built.errors.empty()) << built.errors.front();
        data::ConfigManager::Clear();
        data::ConfigManager::LoadConfigBytes(built.bytes);
        game::PlayerData::Instance().InitData();
        // The battle runs on without a player to answer a level-up's choice.
        game::BattleSettings::setChooseUpgrades(false);
        platform::Physics::install();
        content::GameLayers::define();
        platform::NavMesh::install();
        platform::Animator::install();
        platform::Random::seed(5);
        game::GameObjectPool::Instance().ClearAllPool();
        content::registerAll();
        platform::Scenes::loadNow(content::kBattleSceneName);
    }
    void TearDown() override {
        EngineTest::TearDown();
        game::GameObjectPool::Instance().ClearAllPool();
        platform::Templates::clearRegistry();
        platform::Scenes::clearRegistry();
        platform::SettingsStore::closeInstance();
        data::ConfigManager::Clear();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(BattleSceneTest, TheSavedChapterStartsAndTheFirstFrameBringsGroundAndEnemies) {
    GameController* gc = GameController::Instance;
    ASSERT_NE(gc, nullptr);
    ASSERT_NE(gc->playerScript, nullptr);
    ASSERT_NE(gc->groundController, nullptr);
    ASSERT_NE(gc->enemyCreateController, nullptr);
    EXPECT_NE(gc->enemyGroup, nullptr);
    EXPECT_NE(gc->gameObjGroup, nullptr);
    EXPECT_NE(gc->gamePropsGroup, nullptr);
    EXPECT_NE(gc->playerScript->joystick, nullptr);
    frames(1);
    EXPECT_EQ(gc->gameState(), GameStates::Playing);
    EXPECT_EQ(gc->nowLevelId(), game::PlayerData::Instance().GameLv());
    EXPECT_TRUE(gc->playerScript->canMove);
    EXPECT_EQ(gc->groundController->tilePlane.size(), 9u);
    EXPECT_EQ(gc->enemyCreateController->hasCreateEnemysCount, 1);
    ASSERT_EQ(gc->enemyScripts().size(), 1u);
    // The first enemy stands on walkable ground on the ring round the player.
    const platform::Vec3 at = game::GameControllerTestAccess::enemyScripts(*gc)[0]->transform().position();
    EXPECT_TRUE(platform::NavMesh::nearestPoint(at, 0.5f).has_value());
    const float d = glm::length(at - gc->playerScript->transform().position());
    EXPECT_GT(d, 14.f);
    EXPECT_LT(d, 31.f);
}

// The joystick's touch goes on only where the battle waits for steering, with nothing else
// holding it: the resume event (which sets Playing) goes with it.
TEST_F(BattleSceneTest, AJoystickTouchGoesOnOnlyWhereTheBattleWaitsForSteering) {
    using game::PauseReason;
    struct Case {
        const char* name;
        std::vector<PauseReason> held;
        bool closedWithResume;  // the pause panel closed again by its resume button
        bool goesOn;
    };
    const Case cases[] = {
        {.name = "not paused", .held = {}, .closedWithResume = false, .goesOn = false},
        {.name = "panel closed with resume", .held = {PauseReason::PausePanel}, .closedWithResume = true, .goesOn = true},
        {.name = "panel still up", .held = {PauseReason::PausePanel}, .closedWithResume = false, .goesOn = false},
        {.name = "level-up choice", .held = {PauseReason::LevelUpChoice}, .closedWithResume = false, .goesOn = false},
        {.name = "waiting, window upright",
         .held = {PauseReason::PausePanel, PauseReason::Upright},
         .closedWithResume = true,
         .goesOn = false},
    };
    frames(1);
    GameController* gc = GameController::Instance;
    platform::Joystick* stick = gc->playerScript->joystick;
    ASSERT_TRUE(stick->onTouchDown);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Playing_Pause, so that the resume event shows in the state.
        game::EventManager::Instance().SendEvent(nullptr, game::EventConst::OnGamePause);
        ASSERT_EQ(gc->gameState(), GameStates::Playing_Pause);
        for (PauseReason r : c.held) game::GamePause::hold(r);
        if (c.closedWithResume) game::GamePause::closePanel();
        const bool pausedBefore = game::GamePause::paused();
        stick->onTouchDown();
        EXPECT_EQ(gc->gameState(), c.goesOn ? GameStates::Playing : GameStates::Playing_Pause);
        EXPECT_EQ(platform::GameTime::timeScale(), c.goesOn || !pausedBefore ? 1.f : 0.f);
        game::GamePause::endBattle();
        game::GamePause::lift(PauseReason::Upright);
        game::EventManager::Instance().SendEvent(nullptr, game::EventConst::OnGameResume);
    }
}

TEST_F(BattleSceneTest, AStandingPlayerFightsTheFirstWave) {
    runFor(25.f);  // the ring is 15 to 30 units out; they walk in at about 2 units a second
    GameController* gc = GameController::Instance;
    EXPECT_GT(gc->enemyCreateController->hasCreateEnemysCount, 1);
    EXPECT_GT(gc->hasKilledEnemysCount(), 0);
    EXPECT_EQ(static_cast<int>(gc->enemyScripts().size()) + gc->hasKilledEnemysCount(),
              gc->enemyCreateController->hasCreateEnemysCount);
}

}  // namespace
