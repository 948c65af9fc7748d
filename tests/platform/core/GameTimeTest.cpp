/*
 * Drives the engine loop with chosen frame lengths and counts how often a component's fixed-step
 * and frame hooks run, which pins how game time is cut into steps of 0.02 s. A test puts a counter
 * on a new object, runs frames and compares the two counts, first at normal speed and then with a
 * stopped clock, a long stall and half speed. The counts depend on the time scale, so it is set
 * before the frames that are measured.
 */
#include "EngineFixture.h"
#include "platform/scene/SceneObject.h"

using namespace platform;

namespace {

struct StepCounter : Component {
    int steps = 0;
    int frames = 0;
    void onFixedStep() override { ++steps; }
    void onFrame() override { ++frames; }
};

struct StepCase {
    float frameSeconds;
    int frameCount;
    int expectedSteps;
};
// googletest finds this by the namespace of StepCase, so the two must stay together; without it a
// failing case prints as raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.frameCount << "_frames_of_" << c.frameSeconds << "s";
}

class FixedStepTest : public EngineTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepTest, RunsOneFixedStepPerTwentyMillisecondsOfGameTime) {
    const StepCase c = GetParam();
    auto& counter = SceneObject::create("counter").addComponent<StepCounter>();
    frames(c.frameCount, c.frameSeconds);
    EXPECT_EQ(counter.steps, c.expectedSteps);
    EXPECT_EQ(counter.frames, c.frameCount);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, FixedStepTest,
                         ::testing::Values(StepCase{0.02f, 50, 50},       // one step a frame
                                           StepCase{1.f / 60.f, 60, 50},  // 60 Hz: 50 steps a second
                                           StepCase{1.f / 30.f, 30, 50},  // 30 Hz: steps bunch up
                                           StepCase{0.01f, 100, 50},      // every other frame
                                           StepCase{0.05f, 20, 50},       // 2.5 per frame on average
                                           StepCase{1.f, 3, 3 * 8}));     // a stall is capped at 8 a frame

TEST_F(EngineTest, NoFixedStepsRunWhileTheTimeScaleIsZero) {
    auto& counter = SceneObject::create("counter").addComponent<StepCounter>();
    GameTime::setTimeScale(0.f);
    frames(100);
    EXPECT_EQ(counter.steps, 0);
    EXPECT_EQ(counter.frames, 100) << "frame hooks still run";
    EXPECT_FLOAT_EQ(GameTime::time(), 0.f);
    EXPECT_GT(GameTime::unscaledTime(), 1.f);
    GameTime::setTimeScale(1.f);
    // The frozen frames leave nothing owed: one second at scale one gives 50 steps, without the 83
    // or so that 100 frames of 1/60 s would have added.
    frames(60);
    EXPECT_EQ(counter.steps, 50);
}

TEST_F(EngineTest, AStallDoesNotSpiral) {
    auto& counter = SceneObject::create("counter").addComponent<StepCounter>();
    Engine::runFrame(30.f);  // thirty seconds lost in a breakpoint
    EXPECT_LE(counter.steps, GameTime::kMaxFixedStepsPerFrame);
    EXPECT_LE(GameTime::time(), GameTime::kMaxFrameDelta + 1e-6f);
    // Counts the next second alone; the upper limit of 51 leaves room for a remainder carried over
    // from the stall.
    counter.steps = 0;
    frames(60);
    EXPECT_LE(counter.steps, 51) << "the stall leaves no backlog";
    EXPECT_GE(counter.steps, 50);
}

TEST_F(EngineTest, HalfTimeScaleHalvesGameTimeAndSteps) {
    auto& counter = SceneObject::create("counter").addComponent<StepCounter>();
    GameTime::setTimeScale(0.5f);
    // 120 frames of 1/60 s are two real seconds, halved to one second of game time: 1 / 0.02 = 50
    // steps.
    frames(120);
    EXPECT_NEAR(GameTime::time(), 1.f, 1e-3f);
    EXPECT_EQ(counter.steps, 50);
}

}  // namespace
