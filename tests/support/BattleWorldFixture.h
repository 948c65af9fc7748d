#pragma once
// The "BattleScene" as the game builds it (player, ground, HUD, props, spawner and controller
// from the game's own templates), in the game's test world. After set-up the first frame has
// run; a quiet battle has its spawner stopped and its first enemy put away, so a test brings in
// exactly the enemies it places.
#include <string>
#include <vector>

#include "battle/EnemyCreateController.h"
#include "battle/GameController.h"
#include "content/Content.h"
#include "content/GameLayers.h"
#include "content/battle/BattleContent.h"
#include "core/BattleSettings.h"
#include "core/GameObjectPool.h"
#include "enemies/EnemyBase.h"
#include "pickups/GamePropsController.h"
#include "pickups/Props.h"
#include "platform/anim/Animator.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/time/GameTime.h"
#include "platform/vibration/VibrationBridge.h"
#include "player/PlayerBase.h"
#include "player/PlayerSkillController.h"
#include "support/EnumNames.h"
#include "support/GameControllerAccess.h"
#include "support/GameWorldFixture.h"

class BattleWorldTest : public GameWorldTest {
protected:
    explicit BattleWorldTest(std::string folderPrefix = "battle-world")
        : GameWorldTest(std::move(folderPrefix)) {}

    void SetUp() override {
        GameWorldTest::SetUp();
        platform::Physics::install();
        content::GameLayers::define();
        platform::NavMesh::install();
        platform::Animator::install();
        platform::Random::seed(5);
        // These battles check the fixed level-up grant: no player answers a choice panel here.
        game::BattleSettings::setChooseUpgrades(false);
        content::registerAll();
    }

    // Loads the battle scene on the save as it stands and runs its first frame.
    void openBattle(bool quiet = true) {
        platform::Scenes::loadNow(content::kBattleSceneName);
        frames(1);
        gc = game::GameController::Instance;
        ASSERT_NE(gc, nullptr);
        player = gc->playerScript;
        ASSERT_NE(player, nullptr);
        skills = player->playerSkillController;
        ASSERT_NE(skills, nullptr);
        if (!quiet) return;
        game::EnemyCreateController* spawner = gc->enemyCreateController;
        spawner->lvIsStart = false;
        platform::Routines::stopAll(spawner->object().routineOwner());
        for (game::EnemyBase* e : gc->enemyScripts()) e->RecycleEnemy();
        game::GameControllerTestAccess::enemyScripts(*gc).clear();
    }

    // A real enemy of table row id, in the live list at pos. Held: its agent is off, so it
    // neither walks nor is pushed, and it stands out of its attack range of the player.
    game::EnemyBase& addEnemy(int id, const platform::Vec3& pos, float hpAdd = 1.f) {
        const std::string pool = "Enemy" + std::to_string(id);
        platform::SceneObject* obj = game::GameObjectPool::Instance().GetObj(pool);
        if (!obj) {
            obj = platform::Templates::instantiate("Prefabs/Enemy/Enemy" + std::to_string(id));
            obj->setName(pool);
        }
        auto* enemy = obj->getComponent<game::EnemyBase>();
        obj->transform().setParent(gc->enemyGroup, true);
        game::GameControllerTestAccess::enemyScripts(*gc).push_back(enemy);
        enemy->initCfg(id, hpAdd, 1.f);
        if (enemy->navigation) enemy->navigation->setEnabled(false);
        obj->transform().setPosition(pos);
        return *enemy;
    }

    // The prop of row id from the game's own prop spawner, put down at pos.
    game::PropsBase& dropProp(int id, const platform::Vec3& pos) {
        game::GamePropsController& props = *gc->gamePropsController;
        props.nowLvPropsIds = {id};
        props.createNewProps(pos);
        game::PropsBase* prop = props.propScripts.back();
        prop->transform().setPosition(pos);
        return *prop;
    }

    // The character's attack timer never runs out: no volley disturbs what a test measures.
    void holdFire() { player->attackTimer = 1e9f; }

    platform::Vec3 playerPos() const { return player->transform().position(); }

    static void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) platform::Engine::runFrame(dt);
    }
    static void runFor(float seconds, float dt = 1.f / 60.f) {
        const float until = platform::GameTime::time() + seconds;
        while (platform::GameTime::time() < until) platform::Engine::runFrame(dt);
    }

    game::GameController* gc = nullptr;
    game::PlayerBase* player = nullptr;
    game::PlayerSkillController* skills = nullptr;
};
