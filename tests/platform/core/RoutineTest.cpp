/*
 * Drives coroutines through the engine's frame loop and checks when they resume, what stops them
 * and how they await each other. A routine is started under an owner number and a name, runs at
 * once up to its first wait, and resumes in a later frame when enough game time has passed. The
 * coroutines append to containers held by the test, which show how far each one got.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/routines/Routine.h"
#include "platform/scene/SceneObject.h"

using namespace platform;

namespace {

// The coroutine frame stores the reference, not a copy, so the vector must outlive the routine.
Routine stamp(std::vector<float>& out, float wait, int times) {
    for (int i = 0; i < times; ++i) {
        co_await waitSeconds(wait);
        out.push_back(GameTime::time());
    }
}

Routine inner(std::vector<std::string>& log) {
    log.push_back("inner begin");
    co_await waitSeconds(0.5f);
    log.push_back("inner end");
}

Routine outer(std::vector<std::string>& log) {
    log.push_back("outer begin");
    co_await inner(log);
    log.push_back("outer end");
}

using RoutineTest = EngineTest;

TEST_F(RoutineTest, WaitsInGameTime) {
    std::vector<float> stamps;
    Routines::start(1, "stamp", stamp(stamps, 0.5f, 2));
    runFor(0.45f);
    EXPECT_TRUE(stamps.empty());
    // Together at least 1.05 s pass. Two waits of 0.5 s, each ending up to one 1/60 s frame late,
    // are over by about 1.033 s.
    runFor(0.6f);
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_GE(stamps[0], 0.5f);
    EXPECT_LT(stamps[0], 0.5f + 1.f / 60.f + 1e-4f);
    EXPECT_FALSE(Routines::isRunning(1, "stamp")) << "a finished routine leaves the scheduler";
}

TEST_F(RoutineTest, WaitsFreezeAtTimeScaleZeroAndContinueAfter) {
    std::vector<float> stamps;
    Routines::start(1, "stamp", stamp(stamps, 1.f, 1));
    runFor(0.5f);
    GameTime::setTimeScale(0.f);
    frames(600);  // ten seconds of real frames
    EXPECT_TRUE(stamps.empty());
    EXPECT_NEAR(GameTime::time(), 0.5f, 0.02f);
    GameTime::setTimeScale(1.f);
    // About 0.5 s of the wait is left, since the frozen frames did not count.
    runFor(0.6f);
    EXPECT_EQ(stamps.size(), 1u);
}

TEST_F(RoutineTest, StartingByNameReplacesThePendingOne) {
    std::vector<float> first, second;
    Routines::start(7, "delay", stamp(first, 1.f, 1));
    runFor(0.5f);
    // The new wait counts from here, so it ends at about 1.5 s; the replaced one would have ended
    // at 1.0 s.
    Routines::start(7, "delay", stamp(second, 1.f, 1));  // restart
    EXPECT_EQ(Routines::count(), 1);
    runFor(2.f);
    EXPECT_TRUE(first.empty()) << "the replaced routine never fires";
    ASSERT_EQ(second.size(), 1u);
    EXPECT_GE(second[0], 1.5f);
}

TEST_F(RoutineTest, StopByNameAndStopAllAreScopedToTheOwner) {
    std::vector<float> a, b, c;
    Routines::start(1, "x", stamp(a, 0.1f, 1));
    Routines::start(1, "y", stamp(b, 0.1f, 1));
    Routines::start(2, "x", stamp(c, 0.1f, 1));
    // Owner and name must both match: "y" of owner 1 and "x" of owner 2 go on.
    Routines::stop(1, "x");
    runFor(0.2f);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(b.size(), 1u);
    EXPECT_EQ(c.size(), 1u);

    Routines::start(1, "x", stamp(a, 0.1f, 1));
    Routines::start(1, "", stamp(a, 0.1f, 1));
    Routines::start(2, "x", stamp(c, 0.1f, 1));
    Routines::stopAll(1);
    runFor(0.2f);
    EXPECT_TRUE(a.empty());
    // One stamp from the first half and one from this half: stopAll(1) left owner 2 alone.
    EXPECT_EQ(c.size(), 2u);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEndFirst) {
    std::vector<std::string> log;
    Routines::start(1, "outer", outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin"}));
    runFor(0.6f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));

    log.clear();
    Routines::start(1, "outer", outer(log));
    Routines::stop(1, "outer");  // stops the awaited child with its parent
    runFor(1.f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin"}));
}

// A routine that stops itself by name while it runs must finish its step safely.
Routine selfStopping(int& steps) {
    ++steps;
    // The stop arrives while this coroutine is executing, so it still runs on to its next wait. It
    // is not resumed after that, the third increment is never reached, and steps ends at 2.
    Routines::stop(3, "self");
    ++steps;
    co_await waitSeconds(0.1f);
    ++steps;
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    int steps = 0;
    Routines::start(3, "self", selfStopping(steps));
    runFor(0.5f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(Routines::count(), 0);
}

TEST_F(RoutineTest, DestroyingTheOwnerObjectStopsItsRoutines) {
    SceneObject& obj = SceneObject::create("obj");
    std::vector<float> stamps;
    obj.startRoutine("stamp", stamp(stamps, 0.1f, 5));
    SceneObject::destroy(obj);
    runFor(1.f);
    EXPECT_TRUE(stamps.empty());
    EXPECT_EQ(Routines::count(), 0);
}

}  // namespace
