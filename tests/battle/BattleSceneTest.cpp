// The "BattleScene" as the game builds it: the saved chapter starts before the first frame, the
// ground and the first enemy come in the first frame, the joystick lifts a pause.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/EnemyCreateController.h"
#include "battle/GameController.h"
#include "battle/GroundController.h"
#include "content/Content.h"
#include "content/GameLayers.h"
#include "content/battle/BattleContent.h"
#include "core/BattleSettings.h"
#include "core/Consts.h"
#include "core/EventManager.h"
#include "core/GameObjectPool.h"
#include "core/GamePause.h"
#include "core/PlayerData.h"
#include "data/ConfigManager.h"
#include "data/ConfigManagers.h"
#include "enemies/EnemyBase.h"
#include "platform/anim/Animator.h"
#include "platform/core/EngineFixture.h"
#include "platform/files/Files.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/log/Singletons.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Render.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/store/SettingsStore.h"
#include "player/PlayerBase.h"
#include "support/EnumNames.h"
#include "support/GameControllerAccess.h"
#include "tablegen/TableBuild.h"
#include "ui/GameUIController.h"
#include "ui/ResultPage.h"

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
        const tablegen::BuildResult built = tablegen::buildTables(GAME_SOURCE_DIR "/design/tables");
        ASSERT_TRUE(built.errors.empty()) << built.errors.front();
        data::ConfigManager::LoadConfigBytes(built.bytes);
        game::PlayerData::Instance().InitData();
        // The battle runs on without a player to answer a level-up's choice.
        game::BattleSettings::setChooseUpgrades(false);
        platform::Physics::install();
        content::GameLayers::define();
        platform::NavMesh::install();
        platform::Animator::install();
        platform::Random::seed(5);
        content::registerAll();
        platform::Scenes::loadNow(content::kBattleSceneName);
    }
    void TearDown() override {
        EngineTest::TearDown();
        platform::Singletons::resetAll();  // the store closes before its folder goes
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(BattleSceneTest, TheSavedChapterStartsAndTheFirstFrameBringsGroundAndEnemies) {
    // Everything down to the joystick is checked before a frame runs, so it must have been wired
    // by loading alone.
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
    // The ring reaches from 15 to 30 units; the bounds leave one unit of slack on each side.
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
        {.name = "panel closed with resume",
         .held = {PauseReason::PausePanel},
         .closedWithResume = true,
         .goesOn = true},
        {.name = "panel still up",
         .held = {PauseReason::PausePanel},
         .closedWithResume = false,
         .goesOn = false},
        {.name = "level-up choice",
         .held = {PauseReason::LevelUpChoice},
         .closedWithResume = false,
         .goesOn = false},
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
    // At that speed the nearest place on the ring takes about 7.5 seconds and the farthest about
    // 15, which leaves some ten seconds for fighting.
    runFor(25.f);  // the ring is 15 to 30 units out; they walk in at about 2 units a second
    GameController* gc = GameController::Instance;
    EXPECT_GT(gc->enemyCreateController->hasCreateEnemysCount, 1);
    EXPECT_GT(gc->hasKilledEnemysCount(), 0);
    // Every enemy created is either still listed or counted as killed. With 10 created and 4
    // killed, 6 must be listed; one lost or counted twice breaks the sum.
    EXPECT_EQ(static_cast<int>(gc->enemyScripts().size()) + gc->hasKilledEnemysCount(),
              gc->enemyCreateController->hasCreateEnemysCount);
}

TEST_F(BattleSceneTest, TheHeroWalksEveryWayFromItsSpawnAtTheStart) {
    frames(1);
    GameController* gc = GameController::Instance;
    game::PlayerBase& hero = *gc->playerScript;
    const float speed = hero.getSpeed();
    ASSERT_GT(speed, 1.f);
    for (int d = 0; d < 8; ++d) {
        SCOPED_TRACE("direction " + std::to_string(d * 45) + " degrees from right toward up");
        hero.transform().setPosition(platform::Vec3{0.f});  // where the battle puts it
        platform::Input::clearScriptedAxes();
        frames(1);
        const platform::Vec3 from = hero.transform().position();
        EXPECT_LT(glm::length(platform::Vec2{from.x, from.z}), 0.01f) << "the spawn is the origin";
        const float angle = static_cast<float>(d) * 0.785398163f;
        const platform::Vec2 dir{std::cos(angle), std::sin(angle)};
        platform::Input::setScriptedAxes(dir);
        runFor(1.f);
        const platform::Vec3 to = hero.transform().position();
        // Up on the stick is +z on the ground.
        const float along = (to.x - from.x) * dir.x + (to.z - from.z) * dir.y;
        EXPECT_GT(along, 0.8f * speed) << "moved " << to.x - from.x << ", " << to.z - from.z;
    }
    platform::Input::clearScriptedAxes();
}

// "Play again" hands the chapter just played to the next battle scene as its load argument;
// only a chapter already opened is played, and a later load without it plays the saved one.
TEST_F(BattleSceneTest, TheChapterToPlayAgainIsTheBattleScenesOwnArgument) {
    struct Case {
        int saved;
        int replay;  // 0: the load names none
        int played;
    };
    const Case cases[] = {
        {5, 3, 3}, {5, 5, 5}, {5, 0, 5}, {2, 6, 2}, {4, -1, 4}, {1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved " << c.saved << ", replay " << c.replay);
        game::PlayerData::Instance().setGameLv(c.saved);
        platform::Scenes::SceneArgs args;
        if (c.replay != 0) args.values.emplace(game::StringConst::ReplayLevelArg, c.replay);
        platform::Scenes::load(content::kBattleSceneName, std::move(args));
        ASSERT_TRUE(platform::Scenes::processPending());
        frames(1);
        ASSERT_NE(GameController::Instance, nullptr);
        EXPECT_EQ(GameController::Instance->nowLevelId(), c.played);
        // The argument belongs to that load only.
        platform::Scenes::loadNow(content::kBattleSceneName);
        frames(1);
        EXPECT_EQ(GameController::Instance->nowLevelId(), c.saved);
    }
}

TEST_F(BattleSceneTest, PlayAgainOnTheResultPageStartsTheChapterJustPlayed) {
    game::PlayerData::Instance().setGameLv(6);
    platform::Scenes::SceneArgs args;
    args.values.emplace(game::StringConst::ReplayLevelArg, 2);
    platform::Scenes::loadNow(content::kBattleSceneName, std::move(args));
    frames(1);
    GameController* gc = GameController::Instance;
    ASSERT_EQ(gc->nowLevelId(), 2);
    ASSERT_NE(gc->uiController, nullptr);
    ASSERT_NE(gc->uiController->resultPage, nullptr);
    gc->uiController->showResult(game::ResultType::Fail, 0.f);
    const std::size_t loads = platform::Scenes::history().size();
    gc->uiController->resultPage->playAgain();
    frames(2);  // the load runs at the end of the frame, the battle starts in the next
    ASSERT_NE(GameController::Instance, nullptr);
    EXPECT_EQ(platform::Scenes::history().size(), loads + 1) << "a new battle scene";
    EXPECT_EQ(GameController::Instance->nowLevelId(), 2);
    EXPECT_EQ(game::PlayerData::Instance().GameLv(), 6) << "the saved chapter is not touched";
}

}  // namespace

namespace {

// The names of the parts of one built decoration.
std::vector<std::string> partNames(platform::SceneObject& root) {
    std::vector<std::string> names;
    for (platform::Transform* c : root.transform().children()) names.emplace_back(c->object().name());
    return names;
}

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Each chapter wears its own look from ChapterLookCfg: the sky, fog and light of its row, its
// ground colour on the tiles and its scenery set's shapes; the walkable holes under the rocks and
// trees are the same in every set, and all their parts fade while they hide the hero.
TEST_F(BattleSceneTest, EachChapterWearsTheLookOfItsTableRow) {
    struct Case {
        int chapter;
        const char* treePart;  // a part only that set's tree has
    };
    for (const Case c : {Case{1, "Spore1"}, Case{2, "Branch1"}, Case{3, "Top"}, Case{4, "Crown"},
                         Case{5, "Shard"}, Case{6, "Rune"}, Case{7, "Bloom"}, Case{8, "Vent1"}}) {
        SCOPED_TRACE(c.chapter);
        game::PlayerData::Instance().setGameLv(c.chapter);
        platform::Scenes::loadNow(content::kBattleSceneName);
        const data::ChapterLookCfg* row = data::ChapterLookCfgMgr::Instance().GetDataByID(c.chapter);
        ASSERT_NE(row, nullptr);
        const platform::RenderSettings& r = platform::Render::settings();
        EXPECT_EQ(r.clearColor, platform::Vec3(row->Sky[0], row->Sky[1], row->Sky[2]));
        EXPECT_EQ(r.fogColor, r.clearColor);
        EXPECT_EQ(r.fogStart, row->FogStart);
        EXPECT_EQ(r.fogEnd, row->FogEnd);
        EXPECT_EQ(r.lightColor, platform::Vec3(row->Light[0], row->Light[1], row->Light[2]));
        EXPECT_EQ(r.ambient, platform::Vec3(row->Ambient[0], row->Ambient[1], row->Ambient[2]));

        platform::SceneObject* tile = platform::Templates::instantiate(content::kPlaneTilePath);
        ASSERT_NE(tile, nullptr);
        auto* ground = tile->transform().find("Grass")->object().getComponent<platform::MeshRenderer>();
        EXPECT_EQ(ground->material.color,
                  platform::Vec4(row->Ground[0], row->Ground[1], row->Ground[2], 1.f));

        platform::SceneObject* tree = platform::Templates::instantiate(content::kBigDecorations[1]);
        platform::SceneObject* rock = platform::Templates::instantiate(content::kBigDecorations[0]);
        ASSERT_TRUE(tree && rock);
        EXPECT_TRUE(has(partNames(*tree), c.treePart));
        for (const auto& [thing, radius] : {std::pair{tree, 0.6f}, std::pair{rock, 1.3f}}) {
            auto* hole = thing->getComponent<platform::NavObstacle>();
            ASSERT_NE(hole, nullptr);
            EXPECT_EQ(hole->shape().radius, radius) << "the walkable ground is the same in every set";
            std::vector<platform::MeshRenderer*> parts;
            thing->getComponentsInChildren<platform::MeshRenderer>(parts, true);
            ASSERT_FALSE(parts.empty());
            for (auto* m : parts) EXPECT_TRUE(m->fadeWhenCovering) << m->object().name();
        }
    }
}
