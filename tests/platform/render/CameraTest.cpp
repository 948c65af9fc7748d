/*
 * Checks the damping function and the follow camera by their visible results: where the camera
 * stands, what it looks at and how far it strays. The damping tests call the function directly and
 * carry its velocity from step to step. The camera tests build a player and a camera object in the
 * engine fixture, link them through a reference, run frames and then read the transforms. World,
 * clock and shake are shared engine state, so the tests take rest positions before disturbing
 * anything.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/EngineFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

using namespace platform;

namespace {

// The velocity is passed by reference and is the spring's only memory between calls, so the same
// variable has to go into each step. 120 steps of 1/60 s make 2 s, over thirteen smooth times,
// which leaves ample time to settle.
TEST(SmoothDamp, ApproachesWithoutOvershootAndSettles) {
    Vec3 pos{0.f}, vel{0.f};
    const Vec3 target{10.f, 0.f, -4.f};
    float lastDist = glm::length(target - pos);
    for (int i = 0; i < 120; ++i) {
        pos = smoothDamp(pos, target, vel, 0.15f, 1.f / 60.f);
        const float d = glm::length(target - pos);
        // The small slack absorbs rounding once the position has practically arrived and the
        // distance stops shrinking.
        EXPECT_LE(d, lastDist + 1e-5f) << "frame " << i;
        // Never beyond the target along the way it came.
        EXPECT_LE(pos.x, target.x + 1e-4f);
        lastDist = d;
    }
    EXPECT_LT(lastDist, 0.01f);
}

TEST(SmoothDamp, HalfwayAfterAboutTheSmoothTime) {
    // After one smooth time a critically damped spring has closed most of the gap, not all.
    Vec3 pos{0.f}, vel{0.f};
    // Nine steps of 1/60 s add up to 0.15 s, exactly one smooth time.
    for (int i = 0; i < 9; ++i) pos = smoothDamp(pos, Vec3{1.f, 0.f, 0.f}, vel, 0.15f, 1.f / 60.f);
    EXPECT_GT(pos.x, 0.4f);
    EXPECT_LT(pos.x, 0.9f);
}

// The two limits of the formula: no smoothing lands on the target at once, even with a velocity
// left over, and no elapsed time leaves the position untouched.
TEST(SmoothDamp, ZeroTimeJumpsAndZeroStepStays) {
    Vec3 vel{1.f};
    EXPECT_EQ(smoothDamp(Vec3{0.f}, Vec3{3.f}, vel, 0.f, 0.1f), Vec3{3.f});
    EXPECT_EQ(smoothDamp(Vec3{0.f}, Vec3{3.f}, vel, 0.2f, 0.f), Vec3{0.f});
}

class FollowCameraTest : public EngineTest {
protected:
    // The base set-up runs first so that the renderer is installed into a prepared engine. A test
    // that resets the engine has to repeat the install itself.
    void SetUp() override {
        EngineTest::SetUp();
        Render::install();
    }
};

TEST_F(FollowCameraTest, LooksAtItsTargetFromAboveAtItsAngle) {
    SceneObject& player = SceneObject::create("Player");
    player.transform().setPosition(Vec3{4.f, 0.f, 2.f});
    SceneObject& camObj = SceneObject::create("Main Camera");
    camObj.addComponent<Camera>();
    auto& follow = camObj.addComponent<FollowCamera>();
    follow.target = player.ref();
    follow.pitch = 60.f;
    follow.distance = 10.f;
    // A single frame has to be enough: the first update places the camera directly, since damping
    // from elsewhere would miss the exact distance below.
    frames(1);

    const Vec3 eye = camObj.transform().position();
    EXPECT_NEAR(glm::length(eye - player.transform().position()), 10.f, 1e-3f);
    // With pitch 60 and distance 10 the eye is 8.66 above the player and 5 behind, so z is 2 - 5 =
    // -3.
    EXPECT_NEAR(eye.y, 10.f * std::sin(glm::radians(60.f)), 1e-3f);
    EXPECT_LT(eye.z, 2.f) << "the camera stands behind (-z of) the player at yaw 0";
    const Vec3 toPlayer = glm::normalize(player.transform().position() - eye);
    EXPECT_NEAR(glm::dot(camObj.transform().forward(), toPlayer), 1.f, 1e-4f);

    // The player on the screen's centre, through the null renderer's nominal screen.
    Vec2 screen;
    ASSERT_TRUE(Render::worldToScreen(player.transform().position(), screen));
    EXPECT_NEAR(screen.x, 640.f, 0.5f);
    EXPECT_NEAR(screen.y, 360.f, 0.5f);
}

TEST_F(FollowCameraTest, AShakeStaysWithinItsBoundsAndSettlesWhereTheCameraWas) {
    SceneObject& player = SceneObject::create("Player");
    SceneObject& camObj = SceneObject::create("Main Camera");
    camObj.addComponent<Camera>();
    camObj.addComponent<FollowCamera>().target = player.ref();
    frames(2);
    // The player never moves in this test, so any later offset from this position comes from the
    // shake alone.
    const Vec3 rest = camObj.transform().position();
    // Far more than allowed is asked for: the reach and the length are capped.
    FollowCamera::shake(5.f, 3.f);
    float widest = 0.f;
    float moved = 0.f;
    const float start = GameTime::time();
    while (GameTime::time() - start < FollowCamera::kMaxShakeSeconds + 0.05f) {
        frames(1);
        const float off = glm::length(camObj.transform().position() - rest);
        widest = std::max(widest, off);
        // Movement is sampled only in the first 0.2 s, so a shake that starts late does not count.
        if (GameTime::time() - start < 0.2f) moved = std::max(moved, off);
    }
    EXPECT_GT(moved, 0.05f) << "the view shook";
    EXPECT_LE(widest, FollowCamera::kMaxShake + 1e-4f);
    EXPECT_EQ(FollowCamera::shakeNow(), 0.f);
    EXPECT_LT(glm::length(camObj.transform().position() - rest), 1e-4f);
    // A weaker shake does not cut a stronger one short.
    FollowCamera::shake(0.5f, 0.4f);
    FollowCamera::shake(0.1f, 0.1f);
    // No frame runs between the two calls and this check, so fading cannot have lowered the value.
    EXPECT_FLOAT_EQ(FollowCamera::shakeNow(), 0.5f);
}

TEST_F(FollowCameraTest, AShakeEndsWithTheCamerasItShookAndNeverComesBackInTheNextScene) {
    // The clock starts again at 0 in a new world; a shake left over from the old one must not
    // come back when the new clock reaches the time it started at.
    SceneObject& camObj = SceneObject::create("Main Camera");
    camObj.addComponent<FollowCamera>().target = SceneObject::create("Player").ref();
    // Moves the clock to about 0.3 s so that the shake starts at a time the new world's clock will
    // pass again.
    runFor(0.3f);
    FollowCamera::shake(0.5f, 0.5f);
    ASSERT_GT(FollowCamera::shakeNow(), 0.f);
    Engine::reset();
    Render::install();
    EXPECT_EQ(FollowCamera::shakeNow(), 0.f) << "no camera is left to shake";
    SceneObject& player = SceneObject::create("Player");
    SceneObject& next = SceneObject::create("Main Camera");
    next.addComponent<FollowCamera>().target = player.ref();
    frames(2);
    const Vec3 rest = next.transform().position();
    // Running to 1 s covers the old shake's whole span, roughly 0.3 to 0.8 s, on the new clock.
    while (GameTime::time() < 1.f) {
        frames(1);
        ASSERT_EQ(FollowCamera::shakeNow(), 0.f) << "at " << GameTime::time() << " s";
        ASSERT_LT(glm::length(next.transform().position() - rest), 1e-5f);
    }
}

TEST_F(FollowCameraTest, LagsBehindAMoveThenCatchesUp) {
    SceneObject& player = SceneObject::create("Player");
    SceneObject& camObj = SceneObject::create("Main Camera");
    camObj.addComponent<Camera>();
    auto& follow = camObj.addComponent<FollowCamera>();
    follow.target = player.ref();
    // Lets the camera take up its place at the origin first; otherwise the jump would be its
    // starting position and show no lag.
    frames(1);
    player.transform().setPosition(Vec3{5.f, 0.f, 0.f});
    frames(1);
    EXPECT_GT(follow.focus().x, 0.f);
    EXPECT_LT(follow.focus().x, 2.5f) << "one frame after a jump the view has only begun to move";
    frames(90);
    EXPECT_NEAR(follow.focus().x, 5.f, 0.01f);
}

TEST_F(FollowCameraTest, ADestroyedTargetLeavesTheCameraWhereItWas) {
    SceneObject& player = SceneObject::create("Player");
    SceneObject& camObj = SceneObject::create("Main Camera");
    camObj.addComponent<Camera>();
    auto& follow = camObj.addComponent<FollowCamera>();
    follow.target = player.ref();
    frames(2);
    const Vec3 before = camObj.transform().position();
    SceneObject::destroy(player);
    frames(3);
    // Compared without tolerance: with the target gone, even a slight drift over the three frames
    // fails.
    EXPECT_EQ(camObj.transform().position(), before);
}

}  // namespace
