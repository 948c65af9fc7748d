#pragma once
// Animation state machines driven by int, float and bool parameters. Each state plays a clip of
// a given length; clips raise named events at given times, and pose the model procedurally
// (bob, lunge, squash, hop, spin, fall), so no model files are needed.
//
// Transitions are checked whenever a parameter is set and again every frame, so a state set
// and set back within one frame still restarts its clip (an attack clip plays once per attack).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {

struct AnimEvent {
    float time = 0.f;  // seconds into the clip; [Limit: 0 <= time <= length]
    std::string name;
};

enum class Pose { None, Idle, Walk, Lunge, Squash, Hop, Spin, Fall, Wobble };

struct AnimClip {
    std::string name;
    float length = 1.f;  // seconds; [Limit: > 0]
    bool loop = false;
    Pose pose = Pose::None;
    float amount = 1.f;      // strength of the pose
    std::string speedParam;  // a float parameter that scales the pose (e.g. "MoveSpeed"); empty: 1
    std::vector<AnimEvent> events;
};

enum class ParamType { Int, Float, Bool };

struct AnimParam {
    std::string name;
    ParamType type = ParamType::Int;
    float initial = 0.f;
};

struct AnimCondition {
    enum class Op { Equals, NotEquals, Greater, Less, IsTrue, IsFalse };
    std::string param;
    Op op = Op::Equals;
    float value = 0.f;
};

struct AnimTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimCondition> conditions;  // all must hold
};

// Shared by every animator of a model kind; built once by the content.
struct AnimatorController {
    std::vector<AnimParam> params;
    std::vector<AnimClip> states;  // a state is its clip; index = state number
    std::vector<AnimTransition> transitions;
    int defaultState = 0;

    int stateIndex(std::string_view clipName) const;
};

// Receives the clips' events by name (the game's animation bridges implement it).
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void onAnimationEvent(std::string_view eventName) = 0;
};

namespace detail {
// A list whose first N entries live inside its owner (the usual controller needs no more), so
// reading them touches the owner's cache lines rather than a heap block of each animator.
template <typename T, std::size_t N>
class ShortList {
public:
    std::size_t size() const { return count_; }
    const T* data() const { return count_ <= N ? local_.data() : spill_.data(); }
    T* data() { return count_ <= N ? local_.data() : spill_.data(); }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& operator[](std::size_t i) { return data()[i]; }
    void clear() {
        count_ = 0;
        spill_.clear();
    }
    void push_back(T v) {
        if (count_ < N) {
            local_[count_] = v;
        } else {
            if (count_ == N) spill_.assign(local_.begin(), local_.end());
            spill_.push_back(v);
        }
        ++count_;
    }

private:
    std::array<T, N> local_{};
    std::size_t count_ = 0;
    std::vector<T> spill_;
};
}  // namespace detail

class Animator : public Component {
public:
    // Registers the per-frame update with the engine (the Animation phase).
    static void install();

    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }
    // The transform the procedural pose moves (the model); its pose at that moment is the rest pose.
    void setPoseTarget(Transform* target);
    void setReceiver(AnimationEventReceiver* receiver) { receiver_ = receiver; }

    // Unknown parameter names are logged once per name and ignored.
    void setInteger(std::string_view name, int value);
    void setFloat(std::string_view name, float value);
    void setBool(std::string_view name, bool value);
    int getInteger(std::string_view name) const;
    float getFloat(std::string_view name) const;
    bool getBool(std::string_view name) const;

    int currentState() const { return state_; }
    const std::string& currentClipName() const;
    float clipTime() const { return time_; }
    float speed = 1.f;  // playback speed; [Limit: >= 0]

    // Advances the clip by dt seconds, raising the events it passes; the engine calls this.
    void advance(float dt);

protected:
    void onActivated() override;
    void onDeactivated() override;

private:
    int paramIndex(std::string_view name) const;
    void setParam(std::string_view name, float value, ParamType type);
    void evaluateTransitions(bool restartFinished);
    void enterState(int state);
    void applyPose();
    Quat turned(const Vec3& axis, float degrees) const;
    bool holds(const AnimCondition& c, int param) const;
    void resolveParams();

    std::shared_ptr<const AnimatorController> controller_;
    // What the per-frame advance reads sits together, from here to receiver_.
    Transform* poseTarget_ = nullptr;
    int state_ = -1;
    float time_ = 0.f;
    uint32_t entered_ = 0;  // bumped on every state entry, so event dispatch can tell
    static constexpr int16_t kNoSpeedParam = -2;
    int16_t stateSpeed_ = kNoSpeedParam;  // the current state's entry of resolved_
    bool finished_ = false;               // a non-looping clip reached its end
    bool fresh_ = true;                   // entered and not yet advanced
    // The last transition walk changed nothing and neither a parameter nor the state has
    // changed since, so the frame's walk would change nothing either.
    bool settled_ = false;
    bool restUnturned_ = true;  // the rest rotation is the identity
    Vec3 restPosition_{0.f};
    Quat restRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 restScale_{1.f};
    AnimationEventReceiver* receiver_ = nullptr;
    // Bit s: some transition leaves state s itself (states 64 and up are always looked through).
    uint64_t ownTransitions_ = 0;
    detail::ShortList<float, 4> values_;
    // The controller's parameter names resolved to indices into values_ once, when it is set
    // (values_ is sized then too): first each state's speed parameter (kNoSpeedParam: none),
    // then every transition condition's parameter in transition order; -1: no such parameter.
    detail::ShortList<int16_t, 20> resolved_;
    std::size_t registryIndex_ = SIZE_MAX;
};

}  // namespace platform
