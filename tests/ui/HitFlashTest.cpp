// A hit makes everything drawn on the enemy flash for a moment, then puts its own glow back.
#include "HudFixture.h"
#include "enemies/HitFlash.h"
#include "platform/render/MeshRenderer.h"

namespace {

using platform::MeshRenderer;
using platform::SceneObject;
using platform::Vec3;

TEST_F(HudTest, AHitFlashesEveryMeshAndRestoresItsOwnGlow) {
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

}  // namespace
