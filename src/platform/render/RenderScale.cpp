/*
 * Each update adds one frame to the open window's totals; only the call that fills the window may
 * move the scale, after which the counts start over.
 */
#include "platform/render/RenderScale.h"

#include <algorithm>

namespace platform {

void AutoRenderScale::reset(float top) {
    *this = AutoRenderScale{};
    top_ = std::clamp(top, kMinScale, 1.f);
    scale_ = top_;
}

float AutoRenderScale::update(float seconds, float targetSeconds) {
    // Written as !(x > 0) so that a NaN time is turned away too; added once, it would stay in the
    // sums.
    if (!(seconds > 0.f) || seconds >= kHitchSeconds || !(targetSeconds > 0.f)) return scale_;
    windowSeconds_ += seconds;
    holdSeconds_ = std::max(0.f, holdSeconds_ - seconds);
    ++frames_;
    if (seconds > targetSeconds * kLongShare) ++longFrames_;
    if (windowSeconds_ < kWindowSeconds) return scale_;

    // Of 60 frames, 31 long ones step down, 30 do not.
    if (2 * longFrames_ > frames_) {
        scale_ = std::max(kMinScale, scale_ - kStep);
        quickSeconds_ = 0.f;
        holdSeconds_ = kHoldSeconds;
    } else if (longFrames_ == 0) {
        quickSeconds_ += windowSeconds_;
        if (quickSeconds_ >= kQuickSeconds && holdSeconds_ <= 0.f && scale_ < top_) {
            scale_ = std::min(top_, scale_ + kStep);
            quickSeconds_ = 0.f;
        }
    } else {
        quickSeconds_ = 0.f;
    }
    windowSeconds_ = 0.f;
    frames_ = longFrames_ = 0;
    return scale_;
}

}  // namespace platform
