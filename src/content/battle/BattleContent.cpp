#include "content/battle/BattleContent.h"

#include "battle/BattleMusic.h"
#include "battle/EnemyCreateController.h"
#include "battle/GameController.h"
#include "battle/GroundController.h"
#include "content/Build.h"
#include "content/battle/Scenery.h"
#include "content/player/PlayerContent.h"
#include "core/Consts.h"
#include "core/GamePause.h"
#include "enemies/EnemyBase.h"
#include "pickups/GamePropsController.h"
#include "pickups/Props.h"
#include "platform/input/Joystick.h"
#include "platform/log/Log.h"
#include "platform/nav/Nav.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/time/GameTime.h"
#include "player/PlayerBase.h"
#include "ui/BattleTexts.h"
#include "ui/GameUIController.h"

namespace content {

using platform::SceneObject;
using platform::Shape;
using platform::Transform;
using platform::Vec3;
using platform::Vec4;

namespace {

// The on-screen stick; its touch while the battle waits for steering goes on.
platform::Joystick& buildJoystick() {
    SceneObject& o = SceneObject::create("Joystick");
    auto& stick = o.addComponent<platform::Joystick>();
    stick.onTouchDown = [&stick] { game::GamePause::steer(&stick); };
    return stick;
}

void buildBattleScene() {
    // The chapter's ground, scenery, light and fog for everything built from here on.
    wearChapterLook(battleChapter(platform::Scenes::args().get(game::StringConst::ReplayLevelArg)));
    // The player first, so that its own start runs before the controller starts the level.
    SceneObject& player = buildPlayer(nullptr);
    auto* playerBase = player.getComponent<game::PlayerBase>();
    platform::Joystick& stick = buildJoystick();
    if (playerBase) playerBase->joystick = &stick;

    followCamera(player);
    SceneObject::create("BattleMusic").addComponent<game::BattleMusic>();

    SceneObject& groundObj = SceneObject::create("Ground");
    SceneObject& planes = SceneObject::create("PlaneGroup", &groundObj.transform());
    SceneObject& elements = SceneObject::create("PlaneElementGroup", &groundObj.transform());
    auto& navBuilder = groundObj.addComponent<platform::NavMeshBuilder>();
    // Walkable at once where the first wave comes: 15 to 30 units from the start.
    navBuilder.setUpReach = 36.f;
    // The first tile and its neighbours are walkable from the first frame on.
    navBuilder.setSize(Vec3{2.f * kTileWidth, 10.f, 2.f * kTileWidth});
    auto& ground = groundObj.addComponent<game::GroundController>();
    ground.navBuilder = &navBuilder;
    ground.planeGroup = &planes.transform();
    ground.planeElementGroupTrans = &elements.transform();
    for (const char* path : kSmallDecorations) ground.planeSmallElements.emplace_back(path);
    for (const char* path : kBigDecorations) ground.planeBigElements.emplace_back(path);

    SceneObject& enemyGroup = SceneObject::create("EnemyGroup");
    SceneObject& gameObjGroup = SceneObject::create("GameObjGroup");
    SceneObject& propsGroup = SceneObject::create("GamePropsGroup");

    game::GameUIController* ui = nullptr;
    if (SceneObject* hud = platform::Templates::instantiate(kBattleHudPath))
        ui = hud->getComponentInChildren<game::GameUIController>(true);
    if (!ui)
        platform::logError("the battle HUD \"{}\" is missing; the battle runs without it", kBattleHudPath);

    SceneObject& propsObj = SceneObject::create("GamePropsController");
    auto* props = &propsObj.addComponent<game::GamePropsController>();
    SceneObject& spawnerObj = SceneObject::create("EnemyCreateController");
    auto& spawner = spawnerObj.addComponent<game::EnemyCreateController>();

    // The controller last: its start begins the level once everything above has started.
    SceneObject& controllerObj = SceneObject::create("GameController");
    auto& gc = controllerObj.addComponent<game::GameController>();
    gc.playerScript = playerBase;
    gc.groundController = &ground;
    gc.enemyGroup = &enemyGroup.transform();
    gc.gameObjGroup = &gameObjGroup.transform();
    gc.gamePropsGroup = &propsGroup.transform();
    gc.uiController = ui;
    gc.gamePropsController = props;
    gc.enemyCreateController = &spawner;
    gc.expPrefab = kExpPrefabPath;
    gc.replayLv = platform::Scenes::args().get(game::StringConst::ReplayLevelArg);
    gc.resumeBattle = platform::Scenes::args().get(game::StringConst::ResumeBattleArg) == 1;
}

}  // namespace

// A battle with what varies it on show at once, to be looked at in a window
// (`game --scene VarietyShowcase --fixed-frames --screenshot FILE --screenshot-at S`): at 1 s an
// elite, a chest and three power-ups beside the hero and a boss in a rage; at 3 s a free upgrade
// choice with the panel's reroll and skip (3 s of game time, when the clock stops for it). The
// battle is the chapter's own otherwise.
class VarietyStage : public platform::Component {
protected:
    void onFrame() override {
        game::GameController* gc = game::GameController::Instance;
        if (!gc || !gc->playerScript || !gc->isGameing()) return;
        const float t = platform::GameTime::time() - gc->battleStartTime();
        const Vec3 hero = gc->playerScript->transform().position();
        if (step_ == 0 && t >= 1.f) {
            step_ = 1;
            if (auto* spawner = gc->enemyCreateController) {
                // The one made last, or none when its template is missing.
                const auto made = [gc, spawner](int id, Vec3 at) -> game::EnemyBase* {
                    const std::size_t before = gc->enemyScripts().size();
                    spawner->CreateEnemyAt(id, at);
                    return gc->enemyScripts().size() > before ? gc->enemyScripts().back() : nullptr;
                };
                if (game::EnemyBase* e = made(1, hero + Vec3{5.f, 0.f, 2.f})) gc->considerElite(e, true);
                if (game::EnemyBase* boss = made(101, hero + Vec3{-2.f, 0.f, 7.f})) {
                    boss->enrage(1.4f, 0.6f);
                    gc->showBattleTip(game::BattleTexts::BossEnraged);
                }
            }
            if (gc->gamePropsController) gc->gamePropsController->createChest(hero + Vec3{-4.f, 0.f, -1.f});
            for (game::PropsType k :
                 {game::PropsType::Multi, game::PropsType::Split, game::PropsType::Attack})
                gc->takePowerUp(k);
        }
        if (step_ == 1 && platform::GameTime::time() >= 3.f) {
            step_ = 2;
            gc->offerFreeChoice();
        }
    }

private:
    int step_ = 0;
};

void registerBattleContent() {
    platform::Templates::registerTemplate(kPlaneTilePath, buildTile);
    platform::Templates::registerTemplate(kSmallDecorations[0], buildGrass);
    platform::Templates::registerTemplate(kSmallDecorations[1], buildPebble);
    platform::Templates::registerTemplate(kSmallDecorations[2], buildFlower);
    platform::Templates::registerTemplate(kBigDecorations[0], buildRock);
    platform::Templates::registerTemplate(kBigDecorations[1], buildTree);
    platform::Scenes::registerScene(kBattleSceneName, buildBattleScene);
    platform::Scenes::registerScene(game::StringConst::EndlessSceneName, [] {
        buildBattleScene();
        if (game::GameController* gc = game::GameController::Instance) gc->endless = true;
    });
    platform::Scenes::registerScene(kVarietyShowcaseScene, [] {
        buildBattleScene();
        SceneObject::create("VarietyStage").addComponent<VarietyStage>();
    });
}

}  // namespace content
