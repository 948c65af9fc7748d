// The effects that clean up after themselves: the warning circle, the death burst, one-shots.
#include <string>

#include "enemies/EnemyEffects.h"
#include "enemies/EnemyFixture.h"
#include "platform/fx/ParticleEffect.h"

namespace enemytest {
namespace {

using game::GameObjectPool;

// Adds a parent object for effects and hands it to the battle after the base set-up. The burst
// test checks that a shown effect ends up under this group.
class EffectTest : public EnemyTest {
protected:
    platform::SceneObject* group = nullptr;
    void SetUp() override {
        EnemyTest::SetUp();
        group = &platform::SceneObject::create("GameObjGroup");
        battle.group = &group->transform();
    }
};

TEST_F(EffectTest, AWarningCircleIsRecycledAfterItsTimeAndAReshowRestartsIt) {
    auto& obj = platform::SceneObject::create("CircleNotice");
    auto& circle = obj.addComponent<game::CircleNotice>();
    // Starts inactive, as an object resting in the pool would, so showNotice() has to switch it on
    // itself.
    obj.setActive(false);

    circle.showNotice(10.f, 1.5f);
    EXPECT_TRUE(obj.activeSelf());
    EXPECT_FLOAT_EQ(obj.transform().localScale().x, 10.f);
    EXPECT_FLOAT_EQ(obj.transform().localScale().z, 10.f);
    // Looks on both sides of the end: still shown at 1.4 s, gone at 1.55 s with a time of 1.5 s.
    runFor(1.4f);
    EXPECT_TRUE(obj.activeSelf());
    runFor(0.15f);
    EXPECT_FALSE(obj.activeSelf());
    EXPECT_EQ(GameObjectPool::Instance().GetObjCount("CircleNotice"), 1);

    // Taking the circle out empties the pool again, so the final count of 1 stands for the second
    // recycling alone.
    ASSERT_EQ(GameObjectPool::Instance().GetObj("CircleNotice"), &obj);
    circle.showNotice(10.f, 1.5f);
    runFor(1.f);
    // Shown again 1 s into the first showing, which would have ended at 1.5 s. At 2 s the circle
    // must still be there, and at 2.55 s it is gone, because the new end is 2.5 s.
    circle.showNotice(4.f, 1.5f);
    EXPECT_FLOAT_EQ(obj.transform().localScale().y, 4.f);
    runFor(1.f);
    EXPECT_TRUE(obj.activeSelf()) << "the first showing's end no longer counts";
    runFor(0.55f);
    EXPECT_FALSE(obj.activeSelf());
    EXPECT_EQ(GameObjectPool::Instance().GetObjCount("CircleNotice"), 1) << "recycled once";
}

// Builds a burst by hand and links its particle effect directly. Playing on activation is off, so
// an effect that plays was started by showParticle(). The object is returned inactive, ready to be
// shown.
platform::SceneObject& makeBurst() {
    auto& obj = platform::SceneObject::create("EnemyDieParticle");
    auto& ps = obj.addComponent<platform::ParticleEffect>();
    ps.playOnActivate = false;
    ps.bursts.push_back({0.f, 12});
    obj.addComponent<game::EnemyDieParticle>().ps = &ps;
    obj.setActive(false);
    return obj;
}

// The two bursts overlap: red is shown at 0 s and green at 0.2 s. At 0.51 s red is over while
// green is only 0.31 s old, and at 0.71 s green has passed its half second too.
TEST_F(EffectTest, DeathBurstsKeepTheirOwnColoursAndGoAfterHalfASecond) {
    auto& red = makeBurst();
    auto& green = makeBurst();
    red.getComponent<game::EnemyDieParticle>()->showParticle(platform::Vec4{1.f, 0.f, 0.f, 1.f},
                                                             Vec3{1.f, 0.f, 2.f});
    runFor(0.2f);
    green.getComponent<game::EnemyDieParticle>()->showParticle(platform::Vec4{0.f, 1.f, 0.f, 1.f},
                                                               Vec3{-1.f, 0.f, 2.f});
    // Read only after both were shown. If they shared one material, the second colour would have
    // replaced the first and red would read green.
    const auto& redColor = red.getComponent<platform::ParticleEffect>()->material.color;
    const auto& greenColor = green.getComponent<platform::ParticleEffect>()->material.color;
    EXPECT_EQ(redColor, (platform::Vec4{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(greenColor, (platform::Vec4{0.f, 1.f, 0.f, 1.f}));
    EXPECT_EQ(red.transform().parent(), &group->transform());
    EXPECT_LT(glm::length(green.transform().position() - Vec3{-1.f, 0.f, 2.f}), 1e-5f);
    EXPECT_TRUE(red.getComponent<platform::ParticleEffect>()->isPlaying());

    runFor(0.31f);
    EXPECT_FALSE(red.activeSelf()) << "0.51 s after it was shown";
    EXPECT_TRUE(green.activeSelf());
    runFor(0.2f);
    EXPECT_FALSE(green.activeSelf());
    EXPECT_EQ(GameObjectPool::Instance().GetObjCount("EnemyDieParticle"), 2);
}

// One row: the two switches of the effect, then where the object must end up. With both
// expectations false it is merely hidden.
struct OnceCase {
    const char* name;
    bool onlyHide;
    bool useNodePool;
    bool expectPooled;
    bool expectDestroyed;
};
// Listings and failure traces name the row.
void PrintTo(const OnceCase& c, std::ostream* os) {
    *os << c.name;
}

class OneShot : public EffectTest, public ::testing::WithParamInterface<OnceCase> {};

TEST_P(OneShot, AfterItsTimeItHidesGoesToThePoolOrIsDestroyed) {
    const OnceCase& c = GetParam();
    auto& obj = platform::SceneObject::create("HitEff");
    // Inactive while it is put together, so the time and the switches are already set when the
    // activation below starts the effect.
    obj.setActive(false);
    auto& own = obj.addComponent<platform::ParticleEffect>();
    own.playOnActivate = false;
    auto& child = platform::SceneObject::create("Sparks", &obj.transform());
    auto& sparks = child.addComponent<platform::ParticleEffect>();
    sparks.playOnActivate = false;
    auto& once = obj.addComponent<game::OnceParticleBase>();
    once.autoDestroyTime = 0.4f;
    once.onlyHide = c.onlyHide;
    once.useNodePool = c.useNodePool;
    // One row destroys the object, so its fate is read through this reference. The plain reference
    // is used again only in rows where the object survives.
    const platform::ObjectRef ref = obj.ref();

    obj.setActive(true);
    EXPECT_TRUE(sparks.isPlaying()) << "effects below the first are restarted";
    EXPECT_FALSE(own.isPlaying()) << "the first one is expected to start by itself";
    runFor(0.3f);
    EXPECT_TRUE(obj.activeSelf());
    runFor(0.15f);

    EXPECT_EQ(ref.alive(), !c.expectDestroyed);
    if (!c.expectDestroyed) {
        EXPECT_FALSE(obj.activeSelf());
    }
    // The pool must also stay empty for the hidden and the destroyed object, so this is checked in
    // every row.
    EXPECT_EQ(GameObjectPool::Instance().GetObjCount("HitEff"), c.expectPooled ? 1 : 0);
}

// The four rows cover every combination of the two switches. With both set, hiding wins and
// nothing goes to the pool.
INSTANTIATE_TEST_SUITE_P(Enemy, OneShot,
                         ::testing::Values(OnceCase{"OnlyHideWinsOverThePool", true, true, false, false},
                                           OnceCase{"OnlyHide", true, false, false, false},
                                           OnceCase{"BackToThePool", false, true, true, false},
                                           OnceCase{"NeitherDestroys", false, false, false, true}),
                         [](const ::testing::TestParamInfo<OnceCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(EffectTest, APooledOneShotStartsAgainOnEveryReuse) {
    auto& obj = platform::SceneObject::create("HitEff");
    obj.setActive(false);
    auto& once = obj.addComponent<game::OnceParticleBase>();
    once.autoDestroyTime = 0.3f;
    once.useNodePool = true;
    obj.setActive(true);
    runFor(0.35f);
    ASSERT_FALSE(obj.activeSelf());
    // Taking the object from the pool also activates it, and that activation is what starts the
    // time again; nothing else is called here.
    ASSERT_EQ(GameObjectPool::Instance().GetObj("HitEff"), &obj);
    // At 0.2 s after the reuse it is still within its 0.3 s, though 0.55 s have passed since the
    // first start. At 0.35 s it is gone again.
    runFor(0.2f);
    EXPECT_TRUE(obj.activeSelf()) << "the time counts from the reuse";
    runFor(0.15f);
    EXPECT_FALSE(obj.activeSelf());
}

}  // namespace
}  // namespace enemytest
