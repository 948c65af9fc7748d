#pragma once
// Game time: scaled seconds since start. Every timer of the game compares this clock with a
// stored deadline, so everything stops while the time scale is 0.

namespace platform {

namespace detail {
struct ClockState {
    float time = 0.f;
    float deltaTime = 0.f;
    float unscaledTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float timeScale = 1.f;
    float accumulator = 0.f;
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
    static void reset();
};

}  // namespace platform
