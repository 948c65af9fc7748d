#pragma once
// Game time: scaled seconds since start. Every timer of the game compares this clock with a
// stored deadline, so everything stops while the time scale is 0.
//
// Pause is the one switch of a game's pause: whatever stops game time holds a reason of its own
// (a small number the game names), and time runs again when the last reason is lifted. Nothing
// but Pause sets the time scale in the game (tests and benchmarks may set it directly).
#include <cstdint>

namespace platform {

namespace detail {
struct ClockState {
    float time = 0.f;
    float deltaTime = 0.f;
    float unscaledTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float timeScale = 1.f;
    float accumulator = 0.f;
    uint32_t pauseHeld = 0;  // Pause: the reasons holding game time now
    uint32_t pauseHad = 0;   // every reason the current (or last) pause had

    long frameCount = 0;
};
inline ClockState& clock() {
    static ClockState s;
    return s;
}
}  // namespace detail

class GameTime {
public:
    static constexpr float kFixedStep = 0.02f;
    // A frame never advances the clock by more than this, so a stall (a breakpoint, a slow
    // load) does not make the fixed-step loop spiral.
    static constexpr float kMaxFrameDelta = 0.25f;
    static constexpr int kMaxFixedStepsPerFrame = 8;

    static float time() { return detail::clock().time; }
    static float deltaTime() { return detail::clock().deltaTime; }
    static float unscaledTime() { return detail::clock().unscaledTime; }
    static float unscaledDeltaTime() { return detail::clock().unscaledDeltaTime; }
    static float timeScale() { return detail::clock().timeScale; }
    static void setTimeScale(float scale) { detail::clock().timeScale = scale < 0.f ? 0.f : scale; }
    static float fixedDeltaTime() { return kFixedStep; }
    static long frameCount() { return detail::clock().frameCount; }

    // Starts a new frame of realDelta seconds; returns the number of fixed steps to run.
    static int beginFrame(float realDelta);
    // Back to the start: time 0, scale 1, no pause.
    static void reset();
};

class Pause {
public:
    static constexpr int kMaxReasons = 32;

    // Game time stands still (scale 0) from now until this reason and every other is lifted.
    // Holding a reason already held changes nothing. [Limit: 0 <= reason < kMaxReasons]
    static void hold(int reason);
    // Lifts one reason (one not held changes nothing, answering 0). When it was the last, time
    // runs again (scale 1) and the answer is the mask (bit 1 << reason) of every reason the pause
    // had from its start; while others still hold, the answer is 0.
    static uint32_t lift(int reason);
    // Lifts every reason of the mask as if it had never held: it no longer counts among the
    // reasons the pause had. Time runs again when nothing is left.
    static void drop(uint32_t mask);
    static bool held(int reason);
    static bool paused() { return detail::clock().pauseHeld != 0; }
    // The reasons holding now, as a mask.
    static uint32_t reasons() { return detail::clock().pauseHeld; }
};

}  // namespace platform
