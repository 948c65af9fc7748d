/*
 * Advances the shared clock by one frame and turns its scaled time into fixed steps, carrying what
 * is left in the accumulator to the next frame.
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
    // At the cap the backlog is cut to one step: from empty at scale 1, a 0.25 s frame runs 8
    // steps and keeps 0.02 of the 0.09 s left.
    if (steps == kMaxFixedStepsPerFrame) s_.accumulator = std::min(s_.accumulator, kFixedStep);
    if (s_.accumulator < 0.f) s_.accumulator = 0.f;
    return steps;
}

void GameTime::reset() { detail::clock() = detail::ClockState{}; }

}  // namespace platform
