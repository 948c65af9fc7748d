#pragma once
// The automatic render scale: the 3D scene is drawn at a share of the screen's resolution that
// goes down a step while frames run longer than the frame rate allows, and back up a step at a
// time once they have been quick for a while. Pure logic: the renderer feeds it each frame's
// seconds and draws at its scale.
namespace platform {

class AutoRenderScale {
public:
    static constexpr float kMinScale = 0.5f;  // never below half the resolution
    static constexpr float kStep = 0.125f;
    // A frame longer than this share of the aimed-at frame time runs long.
    static constexpr float kLongShare = 1.25f;
    // Frames are judged over windows of this many seconds: a window with more than half of its
    // frames long steps down; kQuickSeconds of windows without a long frame step up, but not
    // within kHoldSeconds of a step down.
    static constexpr float kWindowSeconds = 1.f;
    static constexpr float kQuickSeconds = 5.f;
    static constexpr float kHoldSeconds = 10.f;
    // A frame this long is a hitch (loading, the window dragged), not a slow device: ignored.
    static constexpr float kHitchSeconds = 0.25f;

    // Starts over at `top` (clamped to kMinScale .. 1), the highest scale it may go back up to.
    void reset(float top = 1.f);
    // One drawn frame of `seconds` against the aimed-at `targetSeconds`; returns the scale to
    // draw the next frame at.
    float update(float seconds, float targetSeconds);
    float scale() const { return scale_; }

private:
    float top_ = 1.f, scale_ = 1.f;
    float windowSeconds_ = 0.f, quickSeconds_ = 0.f, holdSeconds_ = 0.f;
    int frames_ = 0, longFrames_ = 0;
};

}  // namespace platform
