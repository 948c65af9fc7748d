// A hit makes everything drawn on the enemy flash for a moment, then puts its own glow back.
#include <functional>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "enemies/HitFlash.h"
#include "platform/render/MeshRenderer.h"

namespace {

using platform::MeshRenderer;
using platform::SceneObject;
using platform::Vec3;

TEST_F(HudTest, AHitFlashesEveryMeshAndRestoresItsOwnGlow) {
    game::HitFlash::install();
    SceneObject& enemy = SceneObject::create("Enemy");
    auto& body = enemy.addComponent<MeshRenderer>(platform::Shape::Capsule);
    SceneObject& lamp = SceneObject::create("Lamp", &enemy.transform());
    auto& glow = lamp.addComponent<MeshRenderer>(platform::Shape::Sphere);
    glow.material.emissive = Vec3{1.f, 0.9f, 0.5f};
    frames(1);

    game::HitFlash::flash(enemy);
    auto* flash = enemy.getComponent<game::HitFlash>();
    ASSERT_NE(flash, nullptr);
    EXPECT_GT(body.material.emissive.x, 0.5f) << "the body lights up";
    EXPECT_EQ(glow.material.emissive, glm::max(Vec3(1.f, 0.9f, 0.5f), flash->flashEmissive))
        << "a glow keeps what is brighter than the flash";
    runUntil(platform::GameTime::time(), flash->flashSeconds * 0.5f);
    game::HitFlash::flash(enemy);  // a second hit lengthens the flash
    runUntil(platform::GameTime::time(), flash->flashSeconds * 0.7f);
    EXPECT_TRUE(flash->flashing());
    runUntil(platform::GameTime::time(), flash->flashSeconds * 0.5f);
    EXPECT_FALSE(flash->flashing());
    EXPECT_EQ(body.material.emissive, Vec3(0.f));
    EXPECT_EQ(glow.material.emissive, Vec3(1.f, 0.9f, 0.5f));

    game::HitFlash::flash(enemy);
    enemy.setActive(false);  // back to the pool mid-flash
    EXPECT_EQ(body.material.emissive, Vec3(0.f)) << "a pooled enemy comes back without the flash";
    EXPECT_EQ(enemy.getComponent<game::HitFlash>(), flash) << "one flash component, reused";
}

// Flashes that overlap end each at its own time, whatever the order they began and ended in:
// the first gone to the pool mid-flash and then the one after it, one destroyed mid-flash, two
// ending on the same frame, one never hit.
TEST_F(HudTest, OverlappingFlashesEachEndAtTheirOwnTime) {
    game::HitFlash::install();
    struct Enemy {
        SceneObject* obj = nullptr;
        MeshRenderer* body = nullptr;
        game::HitFlash* flash = nullptr;
        float end = -1.f;  // game time its flash ends; -1 never lit (or out of play)
    };
    std::vector<Enemy> crowd(6);
    for (Enemy& e : crowd) {
        e.obj = &SceneObject::create("Enemy");
        e.body = &e.obj->addComponent<MeshRenderer>(platform::Shape::Capsule);
        e.flash = &e.obj->addComponent<game::HitFlash>();
    }
    frames(1);
    auto hit = [&](std::size_t i) {
        game::HitFlash::flash(*crowd[i].obj);
        crowd[i].end = platform::GameTime::time() + crowd[i].flash->flashSeconds;
    };
    auto pool = [&](std::size_t i) {
        crowd[i].obj->setActive(false);
        crowd[i].end = -1.f;
    };
    auto check = [&](const std::string& when) {
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            if (!crowd[i].obj) continue;
            const bool lit = platform::GameTime::time() < crowd[i].end;
            EXPECT_EQ(crowd[i].body->material.emissive.x > 0.5f, lit) << "enemy " << i << " " << when;
            EXPECT_EQ(crowd[i].flash->flashing(), lit) << "enemy " << i << " " << when;
        }
    };
    struct Turn {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Turn> turns{
        {"the first is hit", [&] { hit(0); }},
        {"two more",
         [&] {
             hit(1);
             hit(2);
         }},
        {"a fourth", [&] { hit(3); }},
        {"the first goes back to the pool mid-flash", [&] { pool(0); }},
        {"and the last one hit", [&] { pool(3); }},
        {"the second is destroyed mid-flash",
         [&] {
             SceneObject::destroy(*crowd[1].obj);
             crowd[1].obj = nullptr;
         }},
        {"the third and the fifth are hit together",
         [&] {
             hit(2);
             hit(4);
         }},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.what);
        turn.act();
        check("as it was hit");
        frames(1);
        check("a frame later");
    }
    // To the end of every flash, frame by frame: each goes dark on the first frame past its end.
    for (int f = 0; f < 8; ++f) {
        frames(1);
        check("at frame " + std::to_string(f));
    }
    EXPECT_EQ(crowd[4].body->material.emissive, Vec3(0.f));
    crowd[0].obj->setActive(true);
    EXPECT_EQ(crowd[0].body->material.emissive, Vec3(0.f)) << "back from the pool without the flash";
}

}  // namespace
