/*
 * Advances the shared clock by one frame, turns scaled time into a count of fixed steps, and stops
 * or restarts time through a mask of pause reasons. Both classes work on the one detail::clock()
 * state: hold, lift and drop set the time scale, and the next beginFrame multiplies it into its
 * delta.
 */
#include "platform/time/GameTime.h"

#include <algorithm>

namespace platform {

int GameTime::beginFrame(float realDelta) {
    detail::ClockState& s_ = detail::clock();
    realDelta = std::clamp(realDelta, 0.f, kMaxFrameDelta);
    s_.unscaledDeltaTime = realDelta;
    s_.unscaledTime += realDelta;
    s_.deltaTime = realDelta * s_.timeScale;
    s_.time += s_.deltaTime;
    ++s_.frameCount;

    if (s_.deltaTime <= 0.f) return 0;
    s_.accumulator += s_.deltaTime;
    // Tolerate float drift so that 50 frames of 0.02 s give exactly 50 steps.
    constexpr float kEpsilon = 1e-5f;
    int steps = 0;
    while (s_.accumulator + kEpsilon >= kFixedStep && steps < kMaxFixedStepsPerFrame) {
        s_.accumulator -= kFixedStep;
        ++steps;
    }
    // Drops the backlog once the cap is hit: 0.25 s runs 8 steps (0.16 s), and the 0.09 s left is
    // cut to 0.02 s.
    if (steps == kMaxFixedStepsPerFrame) s_.accumulator = std::min(s_.accumulator, kFixedStep);
    // The epsilon can let a step take slightly more than was there.
    if (s_.accumulator < 0.f) s_.accumulator = 0.f;
    return steps;
}

void GameTime::reset() {
    detail::clock() = detail::ClockState{};
}

namespace {
uint32_t bitOf(int reason) {
    // The range check also keeps the shift below the width of the mask, beyond which it would be
    // undefined.
    return reason >= 0 && reason < Pause::kMaxReasons ? uint32_t{1} << reason : 0u;
}
}  // namespace

void Pause::hold(int reason) {
    detail::ClockState& s = detail::clock();
    const uint32_t bit = bitOf(reason);
    if (bit == 0 || (s.pauseHeld & bit) != 0) return;
    if (s.pauseHeld == 0) s.pauseHad = 0;  // a new pause begins
    s.pauseHeld |= bit;
    s.pauseHad |= bit;
    GameTime::setTimeScale(0.f);
}

uint32_t Pause::lift(int reason) {
    detail::ClockState& s = detail::clock();
    const uint32_t bit = bitOf(reason);
    if (bit == 0 || (s.pauseHeld & bit) == 0) return 0;
    s.pauseHeld &= ~bit;
    if (s.pauseHeld != 0) return 0;
    GameTime::setTimeScale(1.f);
    return s.pauseHad;
}

void Pause::drop(uint32_t mask) {
    detail::ClockState& s = detail::clock();
    if ((s.pauseHeld & mask) == 0) return;
    s.pauseHeld &= ~mask;
    s.pauseHad &= ~mask;
    if (s.pauseHeld == 0) GameTime::setTimeScale(1.f);
}

bool Pause::held(int reason) {
    const uint32_t bit = bitOf(reason);
    return bit != 0 && (detail::clock().pauseHeld & bit) != 0;
}

}  // namespace platform
