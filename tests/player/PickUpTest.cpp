// The pick-up sphere: gems and coins that touch it fly to the character; nothing else does.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "content/GameLayers.h"
#include "pickups/Coin.h"
#include "pickups/Exp.h"
#include "platform/physics/Physics.h"

namespace playertest {
namespace {

namespace L = content::GameLayers;
using platform::SceneObject;
using platform::Vec3;

template <typename T>
T& pickup(const char* name, int layer, Vec3 at) {
    SceneObject& o = SceneObject::create(name);
    o.setLayer(layer);
    o.transform().setPosition(at);
    o.addComponent<platform::Collider>(platform::ShapeDef::sphere(0.3f));
    return o.addComponent<T>();
}

TEST_F(PlayerTest, GemsAndCoinsInsideThePickUpRangeFlyToTheCharacter) {
    makePlayer();  // pick-up range 3
    auto& nearGem = pickup<game::Exp>("EXP", L::kExp, {2.f, 0.f, 0.f});
    auto& farGem = pickup<game::Exp>("EXP", L::kExp, {5.f, 0.f, 0.f});
    auto& nearCoin = pickup<game::Coin>("Coin", L::kCoin, {0.f, 0.f, -2.f});
    // A gem's component on an object of another layer is not called in.
    auto& strayGem = pickup<game::Exp>("EXP", L::kProps, {0.f, 0.f, 2.f});
    platform::Engine::runFrame(0.02f);
    platform::Engine::runFrame(0.02f);

    EXPECT_TRUE(nearGem.isAutoFly);
    EXPECT_EQ(nearGem.targetTransform, root_->ref());
    EXPECT_FALSE(farGem.isAutoFly);
    EXPECT_TRUE(nearCoin.isAutoFly);
    EXPECT_EQ(nearCoin.targetTransform, root_->ref());
    EXPECT_FALSE(strayGem.isAutoFly);
}

TEST_F(PlayerTest, PickUpRangeSkillReachesGemsFurtherOut) {
    Tables t = standardTables();
    t.attri = {attri(5, 1)};
    t.attriUpdate = {attriLevel(5, 1, 100.f)};  // twice the range: 6
    makePlayer(t);
    auto& gem = pickup<game::Exp>("EXP", L::kExp, {4.5f, 0.f, 0.f});
    platform::Engine::runFrame(0.02f);
    platform::Engine::runFrame(0.02f);
    EXPECT_FALSE(gem.isAutoFly);
    skills().addPlayerSkill(game::SkillType::Attribute, 5);
    platform::Engine::runFrame(0.02f);
    platform::Engine::runFrame(0.02f);
    EXPECT_TRUE(gem.isAutoFly);
}

}  // namespace
}  // namespace playertest
