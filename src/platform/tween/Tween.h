#pragma once
// Tweens: moves, local moves, scales and value changes over a duration in game time (so they
// freeze at time scale 0), and sequences of tweens, waits and callbacks. A tween belongs to a
// target object: it stops when the object is destroyed and killTweens(obj) stops them all.
// A tween takes its start value when it starts (after its delay), not when it is made.
#include <cstdint>
#include <functional>

#include "platform/scene/Math.h"
#include "platform/scene/ObjectRef.h"

namespace platform {

class SceneObject;

enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutCubic, OutBack };
float applyEase(Ease ease, float t);

// A handle to a running tween or sequence; stale handles do nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

    bool alive() const;
    void kill(bool complete = false);
    TweenHandle& setEase(Ease ease);
    TweenHandle& setDelay(float seconds);
    // Called once when the tween reaches its end (not when it is killed).
    TweenHandle& onComplete(std::function<void()> callback);

    // Sequence building (on a handle made by Tweens::sequence).
    TweenHandle& append(TweenHandle tween);
    TweenHandle& appendInterval(float seconds);
    TweenHandle& appendCallback(std::function<void()> callback);

    uint32_t index() const { return index_; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

namespace Tweens {

TweenHandle move(SceneObject& target, const Vec3& to, float duration);
TweenHandle localMove(SceneObject& target, const Vec3& to, float duration);
TweenHandle localMoveY(SceneObject& target, float toY, float duration);
TweenHandle scale(SceneObject& target, float to, float duration);
TweenHandle scale(SceneObject& target, const Vec3& to, float duration);
// Drives any value through setter (a screen rectangle's size, a colour); up to three floats.
TweenHandle value(SceneObject& target, const Vec3& from, const Vec3& to, float duration,
                  std::function<void(const Vec3&)> setter);
// An empty sequence; its steps run one after another.
TweenHandle sequence(SceneObject& target);

// Kills every tween and sequence of target; complete jumps them to their end values first.
int kill(SceneObject& target, bool complete = false);
// Advances every tween by the frame's game time; the engine calls this once per frame.
void tick();
int count();
void clear();

}  // namespace Tweens
}  // namespace platform
