#include "content/enemies/AttackArena.h"
#include "content/Build.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "content/GameLayers.h"
#include "core/Consts.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyBattle.h"
#include "platform/log/Log.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"

namespace content {

using platform::SceneObject;
using platform::Shape;
using platform::Vec3;

namespace {

// The battle around the arena: a hero who stands still and counts what hurts it.
class ArenaBattle final : public game::EnemyBattle {
public:
    SceneObject* hero = nullptr;
    SceneObject* role = nullptr;
    platform::Transform* group = nullptr;

    SceneObject* playerRole() override { return role; }
    // Alive means that the arena is set up: hits never change it, so the enemies go on attacking
    // for as long as the scene lasts.
    bool playerAlive() override { return hero != nullptr; }
    Vec3 playerPosition() override { return hero ? hero->transform().position() : Vec3{0.f}; }
    // The damage is logged and not subtracted from anything, which shows when a hit lands and how
    // hard.
    void hitPlayer(float damage, game::SkillEffectType, int sourceKind) override {
        platform::logInfo("arena: the hero takes {} from kind {}", damage, sourceKind);
    }
    void showBossTip() override {}
    void handleEnemyDie(game::EnemyBase&) override {}
    void CreateCoin(const Vec3&, int) override {}
    platform::Transform* gameObjGroup() override { return group; }
    // There are no gems in the arena, so the answer is always that none is near.
    game::Collectable* getPlayerNearExp(const Vec3&) override { return nullptr; }
    void loseExp(game::Collectable*) override {}
};

// Lives as long as the program, while the objects it points to belong to one scene;
// ArenaDriver::onDestroyed clears it for that reason.
ArenaBattle arenaBattle;

// Drives the arena's enemies once per frame, as the battle controller does in a battle.
class ArenaDriver : public platform::Component {
public:
    std::vector<game::EnemyBase*> enemies;

protected:
    void onFrame() override {
        for (game::EnemyBase* e : enemies) e->doUpdate();
    }
    void onDestroyed() override {
        // Uninstalls the arena's battle just when it is still the current one, so that a battle
        // installed in the meantime is left in place.
        if (&game::EnemyBattle::current() == &arenaBattle) game::EnemyBattle::install(nullptr);
        // Drops the pointers to hero, role and group, which would otherwise dangle once the
        // scene's objects are gone.
        arenaBattle = ArenaBattle{};
    }
};

struct Placement {
    int id;
    Vec3 pos;
};

// Each kind where its own attack starts at once: a miner at shell distance, a miner at disc
// distance, a charger in its lane, a jumper at leaping distance.
constexpr Placement kLineUp[] = {
    {7, {-8.f, 0.f, 3.f}},
    {7, {3.5f, 0.f, 2.f}},
    {9, {7.f, 0.f, -2.5f}},
    {10, {-2.f, 0.f, -9.f}},
};

void buildArena() {
    SceneObject& ground = SceneObject::create("Ground");
    mesh(ground, Shape::Plane, {0.55f, 0.78f, 0.42f, 1.f}, {80.f, 1.f, 80.f});
    auto& nav = ground.addComponent<platform::NavMeshBuilder>();
    nav.setUpReach = 36.f;  // the whole ground walkable at once, where the enemies are placed
    nav.setSize(Vec3{60.f, 10.f, 60.f});
    nav.initialize();

    SceneObject& group = SceneObject::create("GameObjGroup");

    // The hero: a blue figure on the player's layer, facing +z.
    SceneObject& hero = SceneObject::create("Player");
    hero.setTag("Player");
    hero.setLayer(content::GameLayers::kPlayer);
    hero.addComponent<platform::Collider>(platform::ShapeDef::capsule(0.45f, 1.8f, {0.f, 0.9f, 0.f}));
    SceneObject& role = child(hero, "Role");
    mesh(role, Shape::Capsule, {0.18f, 0.45f, 0.95f, 1.f}, {0.8f, 0.9f, 0.8f}, {0.f, 0.9f, 0.f})
        .groundShadow = true;

    arenaBattle.hero = &hero;
    arenaBattle.role = &role;
    arenaBattle.group = &group.transform();
    game::EnemyBattle::install(&arenaBattle);

    SceneObject& driverObj = SceneObject::create("ArenaDriver");
    auto& driver = driverObj.addComponent<ArenaDriver>();
    for (const Placement& p : kLineUp) {
        SceneObject* obj =
            platform::Templates::instantiate(fmt::format("{}{}", game::PathConst::EnemyPathBase, p.id));
        auto* e = obj ? obj->getComponent<game::EnemyBase>() : nullptr;
        if (!e) continue;
        if (e->navigation) e->navigation->warp(p.pos);
        e->transform().setPosition(p.pos);
        e->transform().lookAt(Vec3{0.f});
        e->initCfg(p.id, 1.f, 1.f);
        driver.enemies.push_back(e);
    }

    followCamera(hero);
}

}  // namespace

void registerAttackArena() {
    platform::Scenes::registerScene(kAttackArenaScene, buildArena);
}

}  // namespace content
