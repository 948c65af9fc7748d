#include "content/battle/BattleContent.h"

#include "battle/EnemyCreateController.h"
#include "battle/GameController.h"
#include "battle/GroundController.h"
#include "content/Build.h"
#include "content/player/PlayerContent.h"
#include "core/Consts.h"
#include "pickups/GamePropsController.h"
#include "platform/input/Joystick.h"
#include "platform/log/Log.h"
#include "platform/nav/Nav.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "core/GamePause.h"
#include "player/PlayerBase.h"
#include "ui/GameUIController.h"
#include "battle/BattleMusic.h"
#include "enemies/EnemyBase.h"
#include "pickups/Props.h"
#include "ui/BattleTexts.h"
#include "platform/time/GameTime.h"

namespace content {

using platform::SceneObject;
using platform::Shape;
using platform::Transform;
using platform::Vec3;
using platform::Vec4;

namespace {

constexpr float kTileWidth = 60.f;
constexpr Vec4 kGrass{0.47f, 0.52f, 0.36f, 1.f};
constexpr Vec4 kGrassEdge{0.44f, 0.49f, 0.34f, 1.f};

// A named child carrying one mesh.
SceneObject& part(SceneObject& parent, const char* name, Shape shape, Vec4 color, Vec3 scale, Vec3 offset) {
    SceneObject& o = child(parent, name);
    mesh(o, shape, color, scale, offset);
    return o;
}

// One ground tile: grass with a faint darker seam, so the player sees the ground pass by.
SceneObject& buildTile(Transform* parent) {
    SceneObject& root = SceneObject::create("PlaneBase1", parent);
    part(root, "Grass", Shape::Plane, kGrass, Vec3{kTileWidth, 1.f, kTileWidth}, Vec3{0.f});
    const float h = kTileWidth * 0.5f - 0.06f;
    part(root, "EdgeN", Shape::Plane, kGrassEdge, Vec3{kTileWidth, 1.f, 0.12f}, Vec3{0.f, 0.005f, h});
    part(root, "EdgeS", Shape::Plane, kGrassEdge, Vec3{kTileWidth, 1.f, 0.12f}, Vec3{0.f, 0.005f, -h});
    part(root, "EdgeE", Shape::Plane, kGrassEdge, Vec3{0.12f, 1.f, kTileWidth}, Vec3{h, 0.005f, 0.f});
    part(root, "EdgeW", Shape::Plane, kGrassEdge, Vec3{0.12f, 1.f, kTileWidth}, Vec3{-h, 0.005f, 0.f});
    return root;
}

SceneObject& buildGrass(Transform* parent) {
    SceneObject& root = SceneObject::create("Grass", parent);
    const Vec4 green{0.30f, 0.55f, 0.22f, 1.f};
    part(root, "Blade1", Shape::Cone, green, Vec3{0.18f, 0.6f, 0.18f}, Vec3{0.f, 0.3f, 0.f});
    part(root, "Blade2", Shape::Cone, green, Vec3{0.14f, 0.45f, 0.14f}, Vec3{0.18f, 0.22f, 0.08f});
    part(root, "Blade3", Shape::Cone, green, Vec3{0.14f, 0.5f, 0.14f}, Vec3{-0.15f, 0.25f, -0.1f});
    return root;
}

SceneObject& buildPebble(Transform* parent) {
    SceneObject& root = SceneObject::create("Pebble", parent);
    part(root, "Stone", Shape::Sphere, Vec4{0.62f, 0.60f, 0.56f, 1.f}, Vec3{0.5f, 0.22f, 0.38f},
         Vec3{0.f, 0.08f, 0.f});
    return root;
}

SceneObject& buildFlower(Transform* parent) {
    SceneObject& root = SceneObject::create("Flower", parent);
    part(root, "Stem", Shape::Cylinder, Vec4{0.25f, 0.5f, 0.2f, 1.f}, Vec3{0.05f, 0.5f, 0.05f},
         Vec3{0.f, 0.25f, 0.f});
    part(root, "Bloom", Shape::Sphere, Vec4{0.98f, 0.85f, 0.25f, 1.f}, Vec3{0.22f}, Vec3{0.f, 0.55f, 0.f});
    return root;
}

// Big decorations stand in the way: the walkable area gets a hole under them. They turn
// see-through while they stand between the camera and the hero.
void seeThroughWhenCovering(SceneObject& root) {
    std::vector<platform::MeshRenderer*> parts;
    root.getComponentsInChildren<platform::MeshRenderer>(parts, true);
    for (platform::MeshRenderer* m : parts) m->fadeWhenCovering = true;
}

SceneObject& buildRock(Transform* parent) {
    SceneObject& root = SceneObject::create("Rock", parent);
    part(root, "Boulder", Shape::Sphere, Vec4{0.55f, 0.53f, 0.5f, 1.f}, Vec3{2.4f, 1.5f, 2.0f},
         Vec3{0.f, 0.5f, 0.f});
    part(root, "Chip", Shape::Box, Vec4{0.48f, 0.46f, 0.44f, 1.f}, Vec3{0.8f, 0.6f, 0.7f},
         Vec3{1.1f, 0.25f, 0.5f});
    platform::NavObstacleShape hole;
    hole.cylinder = true;
    hole.radius = 1.3f;
    root.addComponent<platform::NavObstacle>(hole);
    seeThroughWhenCovering(root);
    return root;
}

SceneObject& buildTree(Transform* parent) {
    SceneObject& root = SceneObject::create("Tree", parent);
    part(root, "Trunk", Shape::Cylinder, Vec4{0.45f, 0.3f, 0.18f, 1.f}, Vec3{0.45f, 1.6f, 0.45f},
         Vec3{0.f, 0.8f, 0.f});
    part(root, "Crown", Shape::Cone, Vec4{0.16f, 0.42f, 0.2f, 1.f}, Vec3{2.4f, 2.8f, 2.4f},
         Vec3{0.f, 2.9f, 0.f});
    part(root, "Top", Shape::Cone, Vec4{0.19f, 0.48f, 0.23f, 1.f}, Vec3{1.7f, 2.0f, 1.7f},
         Vec3{0.f, 4.0f, 0.f});
    platform::NavObstacleShape hole;
    hole.cylinder = true;
    hole.radius = 0.6f;
    root.addComponent<platform::NavObstacle>(hole);
    seeThroughWhenCovering(root);
    return root;
}

// The on-screen stick; its touch while the battle waits for steering goes on.
platform::Joystick& buildJoystick() {
    SceneObject& o = SceneObject::create("Joystick");
    auto& stick = o.addComponent<platform::Joystick>();
    stick.onTouchDown = [&stick] { game::GamePause::steer(&stick); };
    return stick;
}

void buildBattleScene() {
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
                spawner->CreateEnemyAt(1, hero + Vec3{5.f, 0.f, 2.f});
                gc->considerElite(gc->enemyScripts().back(), true);
                spawner->CreateEnemyAt(101, hero + Vec3{-2.f, 0.f, 7.f});
                game::EnemyBase* boss = gc->enemyScripts().back();
                boss->enrage(1.4f, 0.6f);
                gc->showBattleTip(game::BattleTexts::BossEnraged);
            }
            if (gc->gamePropsController) gc->gamePropsController->createChest(hero + Vec3{-4.f, 0.f, -1.f});
            for (game::PropsType k : {game::PropsType::Multi, game::PropsType::Split, game::PropsType::Attack})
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
