#pragma once
// A battle without a window: the design tables (with the test's own levels and waves laid over
// them), a controller, a spawner and a bare player object; enemies are real EnemyBase kinds whose
// frame step and configuration are recorded instead of chasing anyone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "battle/EnemyCreateController.h"
#include "battle/GameController.h"
#include "core/EventManager.h"
#include "core/GameObjectPool.h"
#include "data/ConfigManager.h"
#include "enemies/EnemyBase.h"
#include "pickups/Coin.h"
#include "pickups/Exp.h"
#include "platform/core/EngineFixture.h"
#include "platform/log/Log.h"
#include "platform/log/Singletons.h"
#include "platform/random/Random.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"
#include "player/PlayerBase.h"
#include "player/PlayerSkillController.h"
#include "support/EnumNames.h"
#include "support/GameControllerAccess.h"
#include "support/LogCapture.h"
#include "tablegen/TableBuild.h"

namespace game {

// The enemy kind of the tests: a real EnemyBase that records what the battle asks of it.
class TestEnemy : public EnemyBase {
public:
    static inline std::vector<TestEnemy*> updates;  // doUpdate calls in order, over all enemies

    void initCfg(int id, float hpAdd, float damageAdd) override {
        EnemyBase::initCfg(id, hpAdd, damageAdd);
        configuredId = id;
        configuredAt = platform::GameTime::time();
        hpMul = hpAdd;
        damageMul = damageAdd;
    }
    void doUpdate() override {
        updates.push_back(this);
        if (dieOnUpdate) beAttacked(1e9f, SkillEffectType::Empty);
    }

    int configuredId = 0;
    float configuredAt = -1.f;
    float hpMul = 0.f;
    float damageMul = 0.f;
    bool dieOnUpdate = false;
};

}  // namespace game

// Runs the controller's frame step from the engine's frame phase, as the live component does.
class ControllerDriver : public platform::Component {
public:
    game::GameController* gc = nullptr;

protected:
    void onFrame() override {
        if (gc) game::GameControllerTestAccess::frame(*gc);
    }
};

class BattleTest : public EngineTest {
protected:
    // Table rows in the design tables' text form, replacing the shipped ones of the same table.
    using Rows = std::vector<std::string>;
    static inline const std::string kLvHeader =
        "ID\tWaveConfig\tEnemyDamageAdd\tEnemyHpAdd\tBossId\tBgOffset";
    static inline const std::string kWaveHeader = "ID\tWaveCount\tTotalTime\tCfgDetail";

    void loadTables(const Rows& levels, const Rows& waves) {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("battle-tables-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (const auto& entry : std::filesystem::directory_iterator(GAME_SOURCE_DIR "/design/tables"))
            std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
        auto write = [&](const char* file, const std::string& header, const Rows& rows) {
            std::ofstream out(dir / file, std::ios::trunc);
            out << header << '\n';
            for (const auto& r : rows) out << r << '\n';
        };
        if (!levels.empty()) write("LvConfigCfg.tsv", kLvHeader, levels);
        for (const auto& [file, text] : extraTables) std::ofstream(dir / file, std::ios::trunc) << text;
        if (!waves.empty()) write("WaveConfigCfg.tsv", kWaveHeader, waves);
        const tablegen::BuildResult built = tablegen::buildTables(dir);
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(built.errors.empty()) << built.errors.front();
        data::ConfigManager::Clear();
        data::ConfigManager::LoadConfigBytes(built.bytes);
    }

    void SetUp() override {
        EngineTest::SetUp();
        game::TestEnemy::updates.clear();
        platform::Random::seed(11);
        for (int id : {1, 2}) {
            platform::Templates::registerTemplate("Prefabs/Enemy/Enemy" + std::to_string(id),
                                                  [](platform::Transform* parent) -> platform::SceneObject& {
                                                      auto& o =
                                                          platform::SceneObject::create("enemy", parent);
                                                      o.addComponent<game::TestEnemy>();
                                                      return o;
                                                  });
        }
        platform::Templates::registerTemplate("Prefabs/Common/ExpPrefab",
                                              [](platform::Transform* parent) -> platform::SceneObject& {
                                                  auto& o = platform::SceneObject::create("gem", parent);
                                                  o.addComponent<game::Exp>();
                                                  return o;
                                              });
        platform::Templates::registerTemplate("Prefabs/Common/CoinPrefab",
                                              [](platform::Transform* parent) -> platform::SceneObject& {
                                                  auto& o = platform::SceneObject::create("coin", parent);
                                                  o.addComponent<game::Coin>();
                                                  return o;
                                              });
        platform::Templates::registerTemplate("Prefabs/Common/EnemyDieParticle",
                                              [](platform::Transform* parent) -> platform::SceneObject& {
                                                  return platform::SceneObject::create("burst", parent);
                                              });

        playerObj = &platform::SceneObject::create("Player");
        playerObj->setTag("Player");
        skills = &playerObj->addComponent<game::PlayerSkillController>();
        player = &playerObj->addComponent<game::PlayerBase>();
        player->playerSkillController = skills;
        // The character is only a position here: it takes no steps of its own.
        player->setEnabled(false);
        skills->setEnabled(false);

        enemyGroup = &platform::SceneObject::create("EnemyGroup");
        gameObjGroup = &platform::SceneObject::create("GameObjGroup");
        auto& spawnerObj = platform::SceneObject::create("EnemyCreateController");
        spawner = &spawnerObj.addComponent<game::EnemyCreateController>();
        auto& gcObj = platform::SceneObject::create("GameController");
        gc = &gcObj.addComponent<game::GameController>();
        // The controller's own start would begin the saved chapter; the tests start levels themselves.
        gc->setEnabled(false);
        gc->playerScript = player;
        gc->enemyGroup = &enemyGroup->transform();
        gc->gameObjGroup = &gameObjGroup->transform();
        gc->enemyCreateController = spawner;
        driver = &platform::SceneObject::create("Driver").addComponent<ControllerDriver>();
    }

    void TearDown() override {
        EngineTest::TearDown();
        platform::Singletons::resetAll();
    }

    // The battle is running and the spawner has level lv; frames now drive the controller.
    void startLevel(int lv) {
        game::GameControllerTestAccess::gameState(*gc) = game::GameStates::Playing;
        spawner->initLv(gc, lv);
        driver->gc = gc;
    }

    game::TestEnemy* enemyAt(std::size_t i) const {
        return static_cast<game::TestEnemy*>(gc->enemyScripts().at(i));
    }
    // An enemy in the live list at a given place, as the spawner would have put it there.
    game::TestEnemy& addEnemy(const platform::Vec3& pos, int id = 1) {
        auto* obj = platform::Templates::instantiate("Prefabs/Enemy/Enemy" + std::to_string(id),
                                                     &enemyGroup->transform());
        obj->setName("Enemy" + std::to_string(id));
        auto* enemy = obj->getComponent<game::TestEnemy>();
        enemy->initCfg(id, 1.f, 1.f);
        obj->transform().setPosition(pos);
        game::GameControllerTestAccess::enemyScripts(*gc).push_back(enemy);
        return *enemy;
    }
    void kill(game::EnemyBase& enemy) { enemy.beAttacked(1e9f, game::SkillEffectType::Empty); }
    bool logged(const std::string& text) const { return log.countContaining(text) > 0; }

    // Whole tables (file name to its text) that loadTables writes over the design tables too.
    std::map<std::string, std::string> extraTables;
    LogCapture log;
    platform::SceneObject* playerObj = nullptr;
    game::PlayerBase* player = nullptr;
    game::PlayerSkillController* skills = nullptr;
    platform::SceneObject* enemyGroup = nullptr;
    platform::SceneObject* gameObjGroup = nullptr;
    game::EnemyCreateController* spawner = nullptr;
    game::GameController* gc = nullptr;
    ControllerDriver* driver = nullptr;
};
