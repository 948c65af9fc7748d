/*
 * Runs tweens and sequences from a pool of reusable records addressed by index and generation. The
 * Tweens functions make a record and the handle's setters fill it in; tick() then advances the
 * records that no sequence owns, and a sequence advances its own children. When a record finishes
 * or is killed, it goes back to the free list with a new generation, so old handles stop matching.
 * Callbacks run in the middle of a tick and may make or kill tweens, so records are looked up
 * again after them.
 */
#include "platform/tween/Tween.h"

#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/GameTime.h"

namespace platform {
namespace {

enum class Kind { Move, LocalMove, LocalMoveY, Scale, Value, Sequence };

// One entry of a sequence: tween is a pool index used by Tween steps, seconds belongs to Wait, and
// callback to Callback.
struct Step {
    enum class Type { Tween, Wait, Callback } type;
    uint32_t tween = 0;
    float seconds = 0.f;
    std::function<void()> callback;
};

// State of one tween or sequence. LocalMoveY keeps its height in the x of from and to. elapsed
// counts from the end of the delay, while stepIndex and waitLeft are the progress of a sequence.
struct Rec {
    uint32_t generation = 1;
    bool live = false;
    bool owned = false;  // driven by a sequence, not by tick()
    bool started = false;
    Kind kind = Kind::Move;
    ObjectRef target;
    Vec3 from{0.f}, to{0.f};
    float duration = 0.f, elapsed = 0.f, delay = 0.f;
    Ease ease = Ease::OutQuad;
    std::function<void()> complete;
    std::function<void(const Vec3&)> setter;
    std::vector<Step> steps;
    std::size_t stepIndex = 0;
    float waitLeft = 0.f;
};

// Room for the steps of a usual sequence, made once per record and kept when it is reused.
constexpr std::size_t kStepsReserved = 8;

struct Pool {
    std::vector<Rec> recs{1};  // index 0 unused
    std::vector<uint32_t> freeList;
    // Includes the tweens owned by sequences.
    int liveCount = 0;
    uint64_t listeningTo = 0;  // the world whose destroyed objects end their tweens

    Rec* at(uint32_t index, uint32_t generation) {
        // A default TweenHandle has index 0 and so finds nothing here.
        if (index == 0 || index >= recs.size()) return nullptr;
        Rec& r = recs[index];
        return r.live && r.generation == generation ? &r : nullptr;
    }

    TweenHandle make(SceneObject& target, Kind kind, float duration) {
        // Registers the destroy listener once per world, when the first tween is made in it; a new
        // serial means the new world has no listener from this pool yet.
        if (World& world = World::instance(); listeningTo != world.serial()) {
            listeningTo = world.serial();
            world.addDestroyListener([](SceneObject& o) { Tweens::kill(o, false); });
        }
        uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = static_cast<uint32_t>(recs.size());
            recs.emplace_back().steps.reserve(kStepsReserved);
        }
        Rec& r = recs[index];
        const uint32_t gen = r.generation;
        std::vector<Step> steps = std::move(r.steps);  // keeps its room: steady play allocates nothing
        steps.clear();
        r = Rec{};
        // The generation must survive the reset. If a slot at generation 3 went back to 1, a stale
        // handle from its first use would match again.
        r.generation = gen;
        r.steps = std::move(steps);
        r.live = true;
        r.kind = kind;
        r.target = target.ref();
        r.duration = duration;
        ++liveCount;
        return TweenHandle(index, gen);
    }

    void release(uint32_t index) {
        Rec& r = recs[index];
        // clear() may reach a child before its sequence, which then releases it again; without
        // this check the index would enter the free list twice and be given to two tweens.
        if (!r.live) return;
        for (auto& s : r.steps)
            if (s.type == Step::Type::Tween) release(s.tween);
        r.live = false;
        ++r.generation;
        r.complete = nullptr;
        r.setter = nullptr;
        r.steps.clear();
        --liveCount;
        freeList.push_back(index);
    }
};

Pool& pool() {
    static Pool p;
    return p;
}

void capture(Rec& r, SceneObject& obj) {
    Transform& t = obj.transform();
    switch (r.kind) {
        case Kind::Move:
            r.from = t.position();
            break;
        case Kind::LocalMove:
            r.from = t.localPosition();
            break;
        case Kind::LocalMoveY:
            // The height goes into x, where apply() reads it back.
            r.from = Vec3{t.localPosition().y, 0.f, 0.f};
            break;
        case Kind::Scale:
            r.from = t.localScale();
            break;
        case Kind::Value:
        case Kind::Sequence:
            break;
    }
}

void apply(Rec& r, SceneObject& obj, float k) {
    // k may pass 1 with Ease::OutBack, which carries the value beyond its target for a while.
    const Vec3 v = r.from + (r.to - r.from) * k;
    Transform& t = obj.transform();
    switch (r.kind) {
        case Kind::Move:
            t.setPosition(v);
            break;
        case Kind::LocalMove:
            t.setLocalPosition(v);
            break;
        case Kind::LocalMoveY: {
            // Reads the position afresh so that x and z changed by other code during the tween are
            // kept.
            Vec3 p = t.localPosition();
            p.y = v.x;
            t.setLocalPosition(p);
            break;
        }
        case Kind::Scale:
            t.setLocalScale(v);
            break;
        case Kind::Value:
            if (r.setter) r.setter(v);
            break;
        case Kind::Sequence:
            break;
    }
}

// Advances rec by dt; true when it has finished (its completion callback has run).
bool advance(uint32_t index, float dt) {
    Pool& p = pool();
    Rec* r = &p.recs[index];
    SceneObject* obj = r->target.get();
    if (!obj) return true;
    if (r->delay > 0.f) {
        r->delay -= dt;
        if (r->delay > 0.f) return false;
        // Time beyond the delay counts towards the tween: with 0.05 s of delay left and a dt of
        // 0.08 s, it starts with 0.03 s.
        dt = -r->delay;
        r->delay = 0.f;
    }
    if (r->kind == Kind::Sequence) {
        while (r->stepIndex < r->steps.size()) {
            Step& s = r->steps[r->stepIndex];
            if (s.type == Step::Type::Tween) {
                if (!advance(s.tween, dt)) return false;
                // The child's completion callback may have made tweens and moved the vector, so
                // the old pointer cannot be used.
                r = &p.recs[index];
                // Time left over from a finished tween is not passed on. A following tween with a
                // duration starts at its beginning in this same frame.
                dt = 0.f;
            } else if (s.type == Step::Type::Wait) {
                if (r->waitLeft <= 0.f) r->waitLeft = s.seconds;
                r->waitLeft -= dt;
                if (r->waitLeft > 0.f) return false;
                // Unlike a tween, a wait hands on its surplus: 0.03 s left and a dt of 0.05 s give
                // the next step 0.02 s.
                dt = -r->waitLeft;
                r->waitLeft = 0.f;
            } else {
                auto cb = s.callback;  // a callback may grow the pool
                if (cb) cb();
                r = &p.recs[index];
                // The callback may have killed this sequence, which also cleared its steps.
                if (!r->live) return true;
            }
            ++r->stepIndex;
        }
    } else {
        // Captured as late as this so that, in a sequence, a second move begins where the first
        // one ended.
        if (!r->started) {
            r->started = true;
            capture(*r, *obj);
        }
        r->elapsed += dt;
        // A duration of zero or less finishes on the first advance and avoids the division.
        const float t = r->duration > 0.f ? glm::min(1.f, r->elapsed / r->duration) : 1.f;
        apply(*r, *obj, applyEase(r->ease, t));
        if (t < 1.f) return false;
    }
    // Moved out of the record before the call, because the callback may grow the pool or release
    // this record while it runs.
    auto done = std::move(r->complete);
    r->complete = nullptr;
    if (done) done();
    return true;
}

}  // namespace

// Expects t in 0..1; every curve gives 0 at 0 and 1 at 1. OutBack overshoots on the way: at t =
// 0.5 it gives about 1.09.
float applyEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return t * (2.f - t);
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad:
            return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t;
        case Ease::OutCubic: {
            const float u = t - 1.f;
            return u * u * u + 1.f;
        }
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1.f;
            const float u = t - 1.f;
            return 1.f + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

bool TweenHandle::alive() const {
    return pool().at(index_, generation_) != nullptr;
}

void TweenHandle::kill(bool complete) {
    Rec* r = pool().at(index_, generation_);
    if (!r) return;
    if (complete) {
        if (SceneObject* obj = r->target.get(); obj && r->kind != Kind::Sequence) {
            if (!r->started) capture(*r, *obj);
            apply(*r, *obj, 1.f);
        }
    }
    // Also discards the completion callback, so it does not run even when complete is true.
    pool().release(index_);
}

TweenHandle& TweenHandle::setEase(Ease ease) {
    if (Rec* r = pool().at(index_, generation_)) r->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
    if (Rec* r = pool().at(index_, generation_)) r->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
    if (Rec* r = pool().at(index_, generation_)) r->complete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::append(TweenHandle tween) {
    Rec* child = pool().at(tween.index_, tween.generation_);
    Rec* r = pool().at(index_, generation_);
    // Appending a sequence to itself would make advance() and release() recurse without end. A
    // refused tween stays unowned and keeps running from tick().
    if (!r || !child || r->kind != Kind::Sequence || tween.index_ == index_) return *this;
    child->owned = true;
    r->steps.push_back(Step{Step::Type::Tween, tween.index_, 0.f, {}});
    return *this;
}

TweenHandle& TweenHandle::appendInterval(float seconds) {
    if (Rec* r = pool().at(index_, generation_); r && r->kind == Kind::Sequence)
        r->steps.push_back(Step{Step::Type::Wait, 0, seconds, {}});
    return *this;
}

TweenHandle& TweenHandle::appendCallback(std::function<void()> callback) {
    if (Rec* r = pool().at(index_, generation_); r && r->kind == Kind::Sequence)
        r->steps.push_back(Step{Step::Type::Callback, 0, 0.f, std::move(callback)});
    return *this;
}

namespace Tweens {

TweenHandle move(SceneObject& target, const Vec3& to, float duration) {
    TweenHandle h = pool().make(target, Kind::Move, duration);
    pool().recs[h.index()].to = to;
    return h;
}

TweenHandle localMove(SceneObject& target, const Vec3& to, float duration) {
    TweenHandle h = pool().make(target, Kind::LocalMove, duration);
    pool().recs[h.index()].to = to;
    return h;
}

TweenHandle localMoveY(SceneObject& target, float toY, float duration) {
    TweenHandle h = pool().make(target, Kind::LocalMoveY, duration);
    pool().recs[h.index()].to = Vec3{toY, 0.f, 0.f};
    return h;
}

TweenHandle scale(SceneObject& target, float to, float duration) {
    return scale(target, Vec3{to}, duration);
}

TweenHandle scale(SceneObject& target, const Vec3& to, float duration) {
    TweenHandle h = pool().make(target, Kind::Scale, duration);
    pool().recs[h.index()].to = to;
    return h;
}

TweenHandle value(SceneObject& target, const Vec3& from, const Vec3& to, float duration,
                  std::function<void(const Vec3&)> setter) {
    TweenHandle h = pool().make(target, Kind::Value, duration);
    Rec& r = pool().recs[h.index()];
    r.from = from;
    r.to = to;
    r.setter = std::move(setter);
    return h;
}

TweenHandle sequence(SceneObject& target) {
    // The duration is unused here: a sequence ends when its last step does.
    return pool().make(target, Kind::Sequence, 0.f);
}

int kill(SceneObject& target, bool complete) {
    Pool& p = pool();
    int killed = 0;
    const ObjectRef ref = target.ref();
    for (uint32_t i = 1; i < p.recs.size(); ++i) {
        Rec& r = p.recs[i];
        // Owned tweens are skipped because they go when their sequence is released, so a sequence
        // counts as one in the result.
        if (r.live && !r.owned && r.target == ref) {
            TweenHandle(i, r.generation).kill(complete);
            ++killed;
        }
    }
    return killed;
}

void tick() {
    Pool& p = pool();
    const float dt = GameTime::deltaTime();
    if (dt <= 0.f) return;
    const std::size_t n = p.recs.size();  // tweens made during the tick start next frame
    for (uint32_t i = 1; i < n; ++i) {
        Rec& r = p.recs[i];
        if (!r.live || r.owned) continue;
        const uint32_t gen = r.generation;
        // Callbacks inside advance() may have killed this record and reused its slot for a new
        // tween. The generation check keeps that new tween from being released, and indexing again
        // avoids the reference r, which growth may have invalidated.
        if (advance(i, dt) && p.recs[i].live && p.recs[i].generation == gen) p.release(i);
    }
}

int count() {
    return pool().liveCount;
}

void clear() {
    Pool& p = pool();
    for (uint32_t i = 1; i < p.recs.size(); ++i)
        if (p.recs[i].live) p.release(i);
}

}  // namespace Tweens
}  // namespace platform
