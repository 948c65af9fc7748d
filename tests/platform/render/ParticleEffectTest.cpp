/*
 * Drives particle effects and counts or inspects the particles that result. Most tests take an
 * effect from the fixture, set its fields, start it with play and advance it with simulate, which
 * gives exact control of its time. The others let engine frames drive it, to cover activation,
 * pausing and placement. Time scale and flash limit are shared settings, so a test that changes
 * one puts it back.
 */
#include <gtest/gtest.h>

#include "platform/core/EngineFixture.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

using namespace platform;

namespace {

class ParticleTest : public EngineTest {
protected:
    // The object is inactive while the fields are set, so activation already sees the chosen
    // playOnActivate. Equal lifetime bounds make each particle live exactly 1 s, which keeps the
    // counts predictable.
    ParticleEffect& make(bool playOnActivate = false) {
        SceneObject& o = SceneObject::create("Effect");
        o.setActive(false);
        auto& e = o.addComponent<ParticleEffect>();
        e.playOnActivate = playOnActivate;
        e.lifetime = Vec2{1.f, 1.f};
        e.maxParticles = 500;
        o.setActive(true);
        return e;
    }
};

TEST_F(ParticleTest, BurstsComeOutAtTheirTimesAndDieAfterTheirLifetime) {
    ParticleEffect& e = make();
    e.duration = 2.f;
    e.bursts = {{0.f, 12}, {0.5f, 5}};
    e.play();
    EXPECT_EQ(e.aliveCount(), 12u) << "a burst at 0 is visible in the frame it is played";
    e.simulate(0.4f);
    EXPECT_EQ(e.aliveCount(), 12u);
    e.simulate(0.2f);
    EXPECT_EQ(e.aliveCount(), 17u);
    // The 12 born at 0 have passed their 1 s, while the 5 born at 0.5 s live until 1.5 s.
    e.simulate(0.5f);  // 1.1 s: the first burst is over
    EXPECT_EQ(e.aliveCount(), 5u);
    e.simulate(1.f);  // 2.1 s: the cycle ended without loop
    EXPECT_EQ(e.aliveCount(), 0u);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_FALSE(e.isAlive());
}

TEST_F(ParticleTest, RateEmitsEvenlyAcrossUnevenFrames) {
    ParticleEffect& e = make();
    e.rate = 30.f;
    e.loop = true;
    e.lifetime = Vec2{100.f, 100.f};
    e.play();
    // Rounding down in each step would give 0 + 1 + 0 + 6 + 1 = 8, so the fraction left over must
    // carry into the next step. The total, 9.3, yields 9.
    for (float dt : {0.013f, 0.05f, 0.007f, 0.2f, 0.04f}) e.simulate(dt);
    // 0.31 s at 30 per second.
    EXPECT_EQ(e.aliveCount(), 9u);
}

TEST_F(ParticleTest, LoopingRefiresBurstsEachCycleAndStopEndsEmission) {
    ParticleEffect& e = make();
    e.duration = 0.5f;
    e.loop = true;
    e.lifetime = Vec2{100.f, 100.f};
    e.bursts = {{0.f, 3}};
    e.play();
    // One step spans several cycles, so each boundary crossed has to fire its burst: 3 times 3
    // particles.
    e.simulate(1.2f);  // cycles start at 0, 0.5, 1.0
    EXPECT_EQ(e.aliveCount(), 9u);
    e.stop();
    // Cycles at 1.5 and 2 s fall into this step and would add 6 particles if emission went on.
    e.simulate(1.f);
    EXPECT_EQ(e.aliveCount(), 9u) << "stop keeps the particles in flight";
    e.stop(true);
    EXPECT_EQ(e.aliveCount(), 0u);
}

TEST_F(ParticleTest, RestartClearsAndPlaysFromTheStart) {
    ParticleEffect& e = make();
    e.bursts = {{0.f, 4}, {0.3f, 6}};
    e.play();
    e.simulate(0.4f);
    ASSERT_EQ(e.aliveCount(), 10u);
    e.restart();
    // Only the burst at 0 is there; keeping the old particles would give 14. The next 0.35 s
    // passes 0.3 s again, so the second burst has to fire anew.
    EXPECT_EQ(e.aliveCount(), 4u);
    e.simulate(0.35f);
    EXPECT_EQ(e.aliveCount(), 10u);
}

TEST_F(ParticleTest, MaterialColourTintsAndAlphaFadesWithAge) {
    ParticleEffect& e = make();
    e.bursts = {{0.f, 1}};
    e.startColor = Vec4{1.f, 1.f, 1.f, 1.f};
    e.endAlpha = 0.f;
    e.material.color = Vec4{1.f, 0.f, 0.f, 1.f};
    e.play();
    ASSERT_EQ(e.aliveCount(), 1u);
    EXPECT_EQ(e.colorOf(e.particles()[0]), Vec4(1.f, 0.f, 0.f, 1.f));
    e.simulate(0.5f);
    // Halfway through a 1 s life, alpha has gone halfway from 1 to 0, while the red from the
    // material stays.
    const Vec4 half = e.colorOf(e.particles()[0]);
    EXPECT_FLOAT_EQ(half.x, 1.f);
    EXPECT_NEAR(half.w, 0.5f, 1e-4f);
}

TEST_F(ParticleTest, TheFlashLimitDimsAdditiveEffectsOnly) {
    ParticleEffect& glow = make();
    ParticleEffect& smoke = make();
    for (ParticleEffect* e : {&glow, &smoke}) {
        e->bursts = {{0.f, 1}};
        e->play();
    }
    glow.additive = true;
    // Set after the particles were emitted, so the limit has to act when the colour is read, not
    // at birth.
    ParticleEffect::setFlashLimit(0.35f);
    EXPECT_FLOAT_EQ(glow.colorOf(glow.particles()[0]).w, 0.35f);
    EXPECT_FLOAT_EQ(smoke.colorOf(smoke.particles()[0]).w, 1.f);
    // The limit is static and would otherwise dim additive effects in later tests.
    ParticleEffect::setFlashLimit(1.f);
    EXPECT_FLOAT_EQ(glow.colorOf(glow.particles()[0]).w, 1.f);
}

TEST_F(ParticleTest, PlaysByItselfOnActivationAndFreezesWhilePaused) {
    ParticleEffect& e = make(true);
    e.bursts = {{0.f, 7}};
    // The effect was already activated in make, before it had a burst; switching it off and on
    // starts it again with the burst in place.
    e.object().setActive(false);
    EXPECT_EQ(e.aliveCount(), 0u) << "deactivating clears the effect";
    e.object().setActive(true);
    EXPECT_TRUE(e.isPlaying());
    frames(1);
    EXPECT_EQ(e.aliveCount(), 7u);
    GameTime::setTimeScale(0.f);
    frames(120);
    EXPECT_EQ(e.aliveCount(), 7u) << "game time stands still, so do the particles";
    GameTime::setTimeScale(1.f);
    // Slightly more than the 1 s lifetime, so the particles that stood still now run out.
    runFor(1.1f);
    EXPECT_EQ(e.aliveCount(), 0u);
}

// A pooled effect is activated first and placed afterwards; a template sets its fields after
// adding the component. The burst on activation must come from the new place with the new fields.
TEST_F(ParticleTest, BurstOnActivationUsesThePlaceAndFieldsSetRightAfter) {
    // Built without make, because here the component has to join an active object and get its
    // fields afterwards.
    SceneObject& o = SceneObject::create("Effect");
    auto& e = o.addComponent<ParticleEffect>();
    e.bursts = {{0.f, 6}};
    e.shape = EmitShape::Point;
    e.speed = Vec2{0.f, 0.f};
    e.lifetime = Vec2{2.f, 2.f};
    frames(1);
    ASSERT_EQ(e.aliveCount(), 6u) << "fields set after adding the component count from the start";

    o.setActive(false);
    o.setActive(true);
    // The move comes after activation, so a burst emitted inside setActive would appear at the old
    // place. Emission has to wait for the frame.
    o.transform().setPosition(Vec3{8.f, 0.f, -3.f});
    frames(1);
    ASSERT_EQ(e.aliveCount(), 6u);
    for (const auto& p : e.particles()) {
        EXPECT_FLOAT_EQ(p.position.x, 8.f);
        EXPECT_FLOAT_EQ(p.position.z, -3.f);
    }
}

TEST_F(ParticleTest, NeverExceedsItsStorage) {
    ParticleEffect& e = make();
    e.maxParticles = 20;
    e.bursts = {{0.f, 50}};
    e.play();
    EXPECT_EQ(e.aliveCount(), 20u);
    // The fixture activated the effect with a limit of 500 before it was lowered to 20, so storage
    // may keep the larger size but not exceed it.
    EXPECT_LE(e.particles().capacity(), 500u);
}

TEST_F(ParticleTest, ParticlesStartAtTheEffectAndFlyOut) {
    ParticleEffect& e = make();
    e.object().transform().setPosition(Vec3{3.f, 1.f, -2.f});
    e.shape = EmitShape::Point;
    e.speed = Vec2{2.f, 2.f};
    e.bursts = {{0.f, 30}};
    e.play();
    for (const auto& p : e.particles()) EXPECT_EQ(e.worldPositionOf(p), Vec3(3.f, 1.f, -2.f));
    // At a fixed speed of 2, a quarter of a second carries each particle 0.5 from the start,
    // whatever its direction.
    e.simulate(0.25f);
    for (const auto& p : e.particles())
        EXPECT_NEAR(glm::length(e.worldPositionOf(p) - Vec3(3.f, 1.f, -2.f)), 0.5f, 1e-3f);
}

}  // namespace
