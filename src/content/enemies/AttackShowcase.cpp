// "EnemyAttackShowcase": the bomber, the thief, the ninja and the elephant round a standing
// stand-in of the hero, driven as the battle controller drives them, so that what a player sees
// of each attack can be looked at (`game --scene EnemyAttackShowcase --fixed-frames --screenshot
// FILE --screenshot-at S`). There is no battle controller: nobody is hurt and nothing is dropped.
#include <vector>

#include "content/Build.h"
#include "content/GameLayers.h"
#include "content/enemies/EnemiesContent.h"
#include "content/enemies/ShooterContent.h"
#include "enemies/EnemyBase.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"

namespace content {

using platform::SceneObject;
using platform::Shape;
using platform::Vec3;

namespace {

// Calls each enemy's step once per frame, as the battle controller does with its live list.
class ShowcaseDriver : public platform::Component {
public:
    struct Entry {
        game::EnemyBase* enemy;
        int id;
        Vec3 at;
    };
    std::vector<Entry> entries;

protected:
    void onFrame() override {
        if (!started_) {
            started_ = true;
            for (Entry& e : entries) {
                if (e.enemy->navigation) e.enemy->navigation->warp(e.at);
                e.enemy->transform().setPosition(e.at);
                e.enemy->initCfg(e.id, 1.f, 1.f);
            }
        }
        for (Entry& e : entries)
            if (e.enemy->object().activeInHierarchy() && !e.enemy->isNotAlive()) e.enemy->doUpdate();
    }

private:
    bool started_ = false;
};

void buildShowcase() {
    SceneObject& ground = SceneObject::create("Ground");
    mesh(ground, Shape::Plane, {0.55f, 0.7f, 0.42f, 1.f}, {60.f, 1.f, 60.f});
    auto& nav = ground.addComponent<platform::NavMeshBuilder>();
    nav.setUpReach = 36.f;  // the whole ground walkable at once, where the enemies are placed
    nav.setSize(Vec3{60.f, 10.f, 60.f});
    nav.initialize();

    // The hero's stand-in: what the enemies look for (tag, layer, body volume) and a blue figure.
    SceneObject& hero = SceneObject::create("Player");
    hero.setTag("Player");
    hero.setLayer(content::GameLayers::kPlayer);
    hero.addComponent<platform::Collider>(platform::ShapeDef::capsule(0.45f, 1.8f, {0.f, 0.9f, 0.f}));
    mesh(hero, Shape::Capsule, {0.2f, 0.45f, 0.95f, 1.f}, {0.9f, 0.9f, 0.9f}, {0.f, 0.9f, 0.f});

    SceneObject& driverObj = SceneObject::create("ShowcaseDriver");
    auto& driver = driverObj.addComponent<ShowcaseDriver>();
    // The bomber within its range, the shooters beyond the ninja's safe distance, the elephant
    // on its way in; each in its own quarter.
    const ShowcaseDriver::Entry line[] = {
        {nullptr, 2, Vec3{1.6f, 0.f, 0.6f}},
        {nullptr, 3, Vec3{-7.f, 0.f, 1.f}},
        {nullptr, 5, Vec3{6.5f, 0.f, 3.5f}},
        {nullptr, 6, Vec3{-3.f, 0.f, -6.f}},
    };
    for (ShowcaseDriver::Entry e : line) {
        SceneObject& obj = buildEnemy(e.id, nullptr);
        e.enemy = obj.getComponent<game::EnemyBase>();
        obj.transform().setPosition(e.at);
        if (e.enemy) driver.entries.push_back(e);
    }

    followCamera(hero);
}

}  // namespace

void registerAttackShowcase() {
    platform::Scenes::registerScene(kAttackShowcaseScene, buildShowcase);
}

}  // namespace content
