/*
 * Runs small state machines whose states are clips that pose one transform by formula. install
 * adds a system that advances the registered animators each frame; activation and deactivation
 * keep that registry. setController builds the value and index tables, and setParam or advance
 * walks the transitions, which may call enterState. advance then moves the clip time, raises the
 * events passed on the way and lets applyPose write the pose relative to the rest pose saved by
 * setPoseTarget. Event handlers may change the state in the middle of this, which entered_ makes
 * visible.
 */
#include "platform/anim/Animator.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

namespace platform {
namespace {

// The live animators, walked once per frame. Holes are reused, never compacted mid-walk.
std::vector<Animator*>& live() {
    static std::vector<Animator*> v;
    return v;
}

// eulerToQuat of a turn about one axis alone (the poses turn about one), without the other two.
inline Quat turnAbout(const Vec3& axis, float degrees) {
    const float r = glm::radians(degrees);
    return r != 0.f ? glm::angleAxis(r, axis) : Quat{1.f, 0.f, 0.f, 0.f};
}

void prefetch(const Animator* a) {
    const char* p = reinterpret_cast<const char*>(a);
    for (std::size_t at = 0; at < sizeof(Animator); at += 64) __builtin_prefetch(p + at);
}

void warnUnknown(std::string_view param) {
    static std::set<std::string, std::less<>> warned;
    // Remembers the names, so that an unknown parameter set each frame logs one line, not
    // thousands.
    if (warned.insert(std::string(param)).second) logWarn("animator has no parameter \"{}\"", param);
}

}  // namespace

int AnimatorController::stateIndex(std::string_view clipName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == clipName) return static_cast<int>(i);
    return -1;
}

void Animator::install() {
    Engine::addSystem(Phase::Animation, "animation", [] {
        const float dt = GameTime::deltaTime();
        auto& list = live();
        // The size is fixed before the walk, so animators appended by an event handler wait for
        // the next frame. Access by index stays valid if the vector grows.
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            // The animators and their models lie apart in memory: ask for the next ones early.
            if (i + 4 < n) prefetch(list[i + 4]);
            if (i + 2 < n)
                if (const Animator* b = list[i + 2]) {
                    __builtin_prefetch(b->poseTarget_);
                    __builtin_prefetch(reinterpret_cast<const char*>(b->poseTarget_) + 48);
                }
            if (Animator* a = list[i]) a->advance(dt);
        }
    });
}

void Animator::onActivated() {
    auto& list = live();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i]) {
            list[i] = this;
            registryIndex_ = i;
            return;
        }
    registryIndex_ = list.size();
    list.push_back(this);
}

void Animator::onDeactivated() {
    auto& list = live();
    // The slot is emptied, not erased: the other animators' registryIndex_ stay right and a
    // running walk skips nobody.
    if (registryIndex_ < list.size() && list[registryIndex_] == this) list[registryIndex_] = nullptr;
    registryIndex_ = SIZE_MAX;
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    resolved_.clear();
    state_ = -1;
    settled_ = false;
    if (!controller_) return;
    // Values and resolved indices must exist before enterState, which reads the state's speed
    // index and poses at once.
    for (const auto& p : controller_->params) values_.push_back(p.initial);
    resolveParams();
    if (!controller_->states.empty()) enterState(controller_->defaultState);
}

void Animator::setPoseTarget(Transform* target) {
    poseTarget_ = target;
    if (target) {
        // Poses are computed from these three, not from the current transform, so offsets do not
        // add up over frames.
        restPosition_ = target->localPosition();
        restRotation_ = target->localRotation();
        restScale_ = target->localScale();
        restUnturned_ = restRotation_ == Quat{1.f, 0.f, 0.f, 0.f};
    }
}

int Animator::paramIndex(std::string_view name) const {
    if (!controller_) return -1;
    for (std::size_t i = 0; i < controller_->params.size(); ++i)
        if (controller_->params[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::resolveParams() {
    // resolved_ holds one speed index per state, then one index per condition in transition order.
    // With 3 states and transitions of 2 and 1 conditions, entries 0 to 2 are speeds, 3 and 4 the
    // first transition's, 5 the second's.
    for (const auto& clip : controller_->states)
        resolved_.push_back(clip.speedParam.empty() ? kNoSpeedParam
                                                    : static_cast<int16_t>(paramIndex(clip.speedParam)));
    ownTransitions_ = 0;
    for (const auto& t : controller_->transitions) {
        // One bit per state with transitions of its own; a state from 64 on does not fit, so it
        // sets all bits and the shortcut is given up.
        if (t.from >= 0) ownTransitions_ |= t.from < 64 ? uint64_t{1} << t.from : ~uint64_t{0};
        for (const auto& c : t.conditions) resolved_.push_back(static_cast<int16_t>(paramIndex(c.param)));
    }
}

void Animator::setParam(std::string_view name, float value, ParamType type) {
    const int i = paramIndex(name);
    if (i < 0 || controller_->params[static_cast<std::size_t>(i)].type != type) {
        warnUnknown(name);
        return;
    }
    values_[static_cast<std::size_t>(i)] = value;
    settled_ = false;
    // Transitions are tried at once, so the state can change between two setters called in a row.
    evaluateTransitions(true);
}

void Animator::setInteger(std::string_view name, int value) {
    setParam(name, static_cast<float>(value), ParamType::Int);
}
void Animator::setFloat(std::string_view name, float value) {
    setParam(name, value, ParamType::Float);
}
void Animator::setBool(std::string_view name, bool value) {
    setParam(name, value ? 1.f : 0.f, ParamType::Bool);
}

int Animator::getInteger(std::string_view name) const {
    const int i = paramIndex(name);
    return i < 0 ? 0 : static_cast<int>(values_[static_cast<std::size_t>(i)]);
}
float Animator::getFloat(std::string_view name) const {
    const int i = paramIndex(name);
    return i < 0 ? 0.f : values_[static_cast<std::size_t>(i)];
}
bool Animator::getBool(std::string_view name) const {
    const int i = paramIndex(name);
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.f;
}

const std::string& Animator::currentClipName() const {
    static const std::string none;
    if (!controller_ || state_ < 0) return none;
    return controller_->states[static_cast<std::size_t>(state_)].name;
}

bool Animator::holds(const AnimCondition& c, int param) const {
    // An unresolved parameter never holds, not even for IsFalse or NotEquals.
    if (param < 0) return false;
    const float v = values_[static_cast<std::size_t>(param)];
    switch (c.op) {
        case AnimCondition::Op::Equals:
            return v == c.value;
        case AnimCondition::Op::NotEquals:
            return v != c.value;
        case AnimCondition::Op::Greater:
            return v > c.value;
        case AnimCondition::Op::Less:
            return v < c.value;
        case AnimCondition::Op::IsTrue:
            return v != 0.f;
        case AnimCondition::Op::IsFalse:
            return v == 0.f;
    }
    return false;
}

void Animator::evaluateTransitions(bool restartFinished) {
    if (!controller_) return;
    // Own-state transitions first, then any-state ones; the first that holds wins. A
    // transition into the current state restarts a finished clip only when a parameter was set.
    const int16_t* firstCondition = resolved_.data() + controller_->states.size();
    // State 3 tests bit 3; when it is clear, only the any-state pass runs. States outside 0 to 63
    // take both passes.
    const bool noOwn = state_ >= 0 && state_ < 64 && !(ownTransitions_ >> state_ & 1u);
    for (int pass = noOwn ? 1 : 0; pass < 2; ++pass) {
        const int16_t* param = firstCondition;
        for (const auto& t : controller_->transitions) {
            const int16_t* own = param;
            const std::size_t n = t.conditions.size();
            // Moves on before any continue, so the cursor stays level with the transitions that
            // are skipped.
            param += n;
            const bool fromHere = pass == 0 ? t.from == state_ : t.from == AnimTransition::kAnyState;
            if (!fromHere) continue;
            bool ok = true;
            for (std::size_t j = 0; j < n && ok; ++j) ok = holds(t.conditions[j], own[j]);
            if (!ok) continue;
            if (t.to == state_ && !(finished_ && restartFinished)) {
                // Staying: a walk without restartFinished would stay as well.
                settled_ = true;
                return;
            }
            enterState(t.to);  // unsettles: the new state's own transitions are walked next frame
            return;
        }
    }
    settled_ = true;
}

void Animator::enterState(int state) {
    if (!controller_ || state < 0 || state >= static_cast<int>(controller_->states.size())) return;
    state_ = state;
    stateSpeed_ = resolved_[static_cast<std::size_t>(state)];
    time_ = 0.f;
    finished_ = false;
    fresh_ = true;
    settled_ = false;
    // Counts entries rather than comparing states, so advance also notices when the same state is
    // entered again.
    ++entered_;
    applyPose();
}

void Animator::advance(float dt) {
    if (!controller_ || state_ < 0 || dt <= 0.f) return;
    if (!settled_) evaluateTransitions(false);
    const AnimClip& clip = controller_->states[static_cast<std::size_t>(state_)];
    // Tested after the transitions, so that a finished clip can still be left.
    if (finished_) return;
    // Events in (a, b] are raised; a clip just entered starts below 0 so that an event at 0 fires.
    float a = fresh_ ? -1.f : time_;
    fresh_ = false;
    float to = time_ + dt * speed;
    const uint32_t entry = entered_;
    auto raise = [&](float lo, float hi) {
        for (const auto& e : clip.events) {
            if (e.time <= lo || e.time > hi) continue;
            if (receiver_) receiver_->onAnimationEvent(e.name);
            if (entered_ != entry) return false;  // the handler changed state: the old clip is done
        }
        return true;
    };
    if (clip.loop) {
        // With length 1, time 0.9 and a step of 0.3, events in (0.9, 1] come first, then to
        // becomes 0.2 and the last raise covers the start up to 0.2.
        while (to >= clip.length) {
            if (!raise(a, clip.length)) return;
            to -= clip.length;
            a = -1.f;
        }
    } else if (to >= clip.length) {
        to = clip.length;
        // Set before the last events are raised: a handler that sets a parameter can then restart
        // this clip.
        finished_ = true;
    }
    time_ = to;
    if (!raise(a, to)) return;
    applyPose();
}

void Animator::applyPose() {
    if (!poseTarget_ || !controller_ || state_ < 0) return;
    const AnimClip& clip = controller_->states[static_cast<std::size_t>(state_)];
    const float u = clip.length > 0.f ? time_ / clip.length : 0.f;  // 0..1 through the clip
    // No speed parameter means factor 1, a named but unknown one 0, and otherwise its current
    // value scales the movement: amount 2 and value 0.5 give 1.
    const float k = clip.amount * (stateSpeed_ == kNoSpeedParam ? 1.f
                                   : stateSpeed_ < 0            ? 0.f
                                                     : values_[static_cast<std::size_t>(stateSpeed_)]);
    constexpr float tau = 2.f * std::numbers::pi_v<float>;
    Vec3 pos = restPosition_;
    Quat rot = restRotation_;
    Vec3 scale = restScale_;
    switch (clip.pose) {
        case Pose::None:
            break;
        case Pose::Idle:
            scale.y *= 1.f + 0.03f * k * std::sin(tau * u);
            break;
        case Pose::Walk: {
            const float s = std::sin(tau * u);
            // abs gives two bounces per cycle, one for each lean: with k = 1 the model is 0.12 up
            // and tilted 6 degrees at u = 0.25, and as high but tilted the other way at 0.75.
            pos.y += 0.12f * k * std::abs(s);
            rot = turned(kForward, 6.f * k * s);
            break;
        }
        case Pose::Lunge:
            // Half a sine wave: out to 0.5 in the middle and back to rest at the end.
            pos.z += 0.5f * k * std::sin(std::numbers::pi_v<float> * u);
            break;
        case Pose::Squash: {
            const float s = std::sin(std::numbers::pi_v<float> * u);
            scale.y *= 1.f - 0.3f * k * s;
            scale.x *= 1.f + 0.15f * k * s;
            scale.z *= 1.f + 0.15f * k * s;
            break;
        }
        case Pose::Hop:
            // A parabola with its peak of 1 at u = 0.5; at 0.25 it is 0.75.
            pos.y += 1.f * k * 4.f * u * (1.f - u);
            break;
        case Pose::Spin:
            rot = turned(kUp, 360.f * u);
            break;
        case Pose::Fall:
            // The fall is over at two thirds of the clip; min holds the angle for the rest.
            rot = turned(kRight, -90.f * std::min(1.f, u * 1.5f) * k);
            break;
        case Pose::Wobble:
            rot = turned(kForward, 12.f * k * std::sin(2.f * tau * u));
            break;
    }
    poseTarget_->setLocalPose(pos, rot, scale);
}

// The rest rotation turned about one axis; an unturned rest (most models) is the turn itself.
Quat Animator::turned(const Vec3& axis, float degrees) const {
    const Quat turn = turnAbout(axis, degrees);
    // Multiplying on the right turns about the model's own rest axes, not the parent's.
    return restUnturned_ ? turn : restRotation_ * turn;
}

}  // namespace platform
