/*
 * Starts tweens on scene objects, advances the fixture's clock with runFor or frames, then reads
 * transforms, callback flags and the number of live tweens. What a test sees depends on the total
 * time it has run so far, so the order of its steps matters. Values read halfway get a tolerance
 * because they depend on where a frame falls, while end values are compared as floats because a
 * finished tween lands on its target.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"

using namespace platform;

namespace {

using TweenTest = EngineTest;

TEST_F(TweenTest, MoveReachesItsTargetAndEasesOutQuadByDefault) {
    SceneObject& obj = SceneObject::create("obj");
    bool done = false;
    Tweens::move(obj, {10.f, 0.f, 0.f}, 1.f).onComplete([&] { done = true; });
    runFor(0.5f);
    // out-quad at t=0.5 is 0.75 (a linear tween would be at 5)
    EXPECT_NEAR(obj.transform().position().x, 7.5f, 0.3f);
    EXPECT_FALSE(done);
    // 1.1 s in total, past the 1 s duration, so the last frame needs no exact hit.
    runFor(0.6f);
    EXPECT_FLOAT_EQ(obj.transform().position().x, 10.f);
    EXPECT_TRUE(done);
    EXPECT_EQ(Tweens::count(), 0);
}

TEST_F(TweenTest, TweensFreezeAtTimeScaleZeroAndContinueAfter) {
    SceneObject& obj = SceneObject::create("obj");
    Tweens::scale(obj, 3.f, 1.f).setEase(Ease::Linear);
    runFor(0.25f);
    // About 1.5, a quarter of the way from 1 to 3; the measured value is kept so that the frozen
    // scale can be compared closely.
    const float frozen = obj.transform().localScale().x;
    GameTime::setTimeScale(0.f);
    frames(120);
    EXPECT_FLOAT_EQ(obj.transform().localScale().x, frozen);
    GameTime::setTimeScale(1.f);
    runFor(1.f);
    EXPECT_FLOAT_EQ(obj.transform().localScale().x, 3.f);
}

TEST_F(TweenTest, ATweenTakesItsStartValueWhenItStarts) {
    SceneObject& parent = SceneObject::create("parent");
    SceneObject& obj = SceneObject::create("obj", &parent.transform());
    Tweens::localMoveY(obj, 2.f, 0.5f).setDelay(0.5f).setEase(Ease::Linear);
    obj.transform().setLocalPosition({1.f, 1.f, 0.f});  // moved before the delay ends
    runFor(0.75f);
    // Y runs from 1, read when the delay ends at 0.5 s, to 2 at 1 s, so it is 1.5 at 0.75 s. A
    // start value taken at creation would give 1.
    EXPECT_NEAR(obj.transform().localPosition().y, 1.5f, 0.05f);
    EXPECT_FLOAT_EQ(obj.transform().localPosition().x, 1.f) << "a height move leaves x and z alone";
    runFor(0.5f);
    EXPECT_FLOAT_EQ(obj.transform().localPosition().y, 2.f);
}

TEST_F(TweenTest, SequencesRunTweensWaitsAndCallbacksInOrder) {
    SceneObject& obj = SceneObject::create("obj");
    std::vector<std::string> log;
    Tweens::sequence(obj)
        .append(Tweens::localMove(obj, {1.f, 0.f, 0.f}, 0.2f))
        .appendCallback(
            [&] { log.push_back("moved at " + std::to_string(obj.transform().localPosition().x)); })
        .appendInterval(0.5f)
        .append(Tweens::scale(obj, {2.f, 2.f, 2.f}, 0.2f))
        .onComplete([&] { log.push_back("done"); });
    // The move ends at 0.2 s, the wait at 0.7 s and the scale at 0.9 s; the checks come at 0.3,
    // 0.6 and 0.9 s.
    runFor(0.3f);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "moved at 1.000000");
    EXPECT_FLOAT_EQ(obj.transform().localScale().x, 1.f) << "the scale waits for the interval";
    runFor(0.3f);
    EXPECT_FLOAT_EQ(obj.transform().localScale().x, 1.f);
    runFor(0.3f);
    EXPECT_FLOAT_EQ(obj.transform().localScale().x, 2.f);
    EXPECT_EQ(log.back(), "done");
}

TEST_F(TweenTest, KillingTheTweensOfAnObjectLeavesOthersRunning) {
    SceneObject& a = SceneObject::create("a");
    SceneObject& b = SceneObject::create("b");
    bool aDone = false;
    Tweens::move(a, {5.f, 0.f, 0.f}, 1.f).onComplete([&] { aDone = true; });
    Tweens::sequence(a).appendInterval(0.5f).appendCallback([&] { aDone = true; });
    Tweens::move(b, {5.f, 0.f, 0.f}, 1.f);
    runFor(0.2f);
    const float aX = a.transform().position().x;
    // The sequence counts as one tween whatever its steps, so with the move that makes two.
    EXPECT_EQ(Tweens::kill(a), 2);
    runFor(1.f);
    EXPECT_FLOAT_EQ(a.transform().position().x, aX);
    EXPECT_FALSE(aDone) << "a killed tween does not complete";
    EXPECT_FLOAT_EQ(b.transform().position().x, 5.f);

    Tweens::move(a, {9.f, 0.f, 0.f}, 1.f);
    // No frame runs in between, so the kill itself has to write the end position.
    Tweens::kill(a, true);
    EXPECT_FLOAT_EQ(a.transform().position().x, 9.f) << "complete jumps to the end";
}

TEST_F(TweenTest, ValueTweensDriveAnySetterAndDieWithTheirObject) {
    SceneObject& obj = SceneObject::create("bar");
    Vec3 size{0.f};
    Tweens::value(obj, {0.f, 10.f, 0.f}, {100.f, 10.f, 0.f}, 1.f, [&](const Vec3& v) {
        size = v;
    }).setEase(Ease::Linear);
    runFor(0.5f);
    EXPECT_NEAR(size.x, 50.f, 2.f);
    SceneObject::destroy(obj);
    // Without the destroy, size.x would reach 100 in this time.
    runFor(1.f);
    EXPECT_NEAR(size.x, 50.f, 2.f);
    EXPECT_EQ(Tweens::count(), 0);
}

}  // namespace
