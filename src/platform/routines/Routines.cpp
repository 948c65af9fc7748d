/*
 * Runs named, timed coroutines on behalf of owners. Starting one moves its frame into a reusable
 * slot and resumes it at once; a wait then writes a wake-up time and frame into that slot, and a
 * tick resumes the slots for which both have been reached. Nested routines share their root's
 * slot, whose leaf handle follows whichever is innermost. Stopping a suspended routine destroys it
 * immediately, while a running one is only flagged and is destroyed when control returns to the
 * scheduler.
 */
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/routines/Routine.h"
#include "platform/time/GameTime.h"

namespace platform {
namespace detail {

struct RoutineSlot {
    RoutineOwner owner = 0;
    std::string name;
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // innermost awaited routine, the one to resume
    float deadline = 0.f;
    long notBeforeFrame = 0;
    bool live = false;
    bool running = false;
    bool stopRequested = false;
};

namespace {

// Frames are pooled by size class (64-byte steps); blocks are reused, never returned.
constexpr std::size_t kClassBytes = 64;
// Class n holds blocks of n * 64 bytes, so the largest pooled block is 31 * 64 = 1984 bytes;
// bigger frames go straight to the heap.
constexpr std::size_t kClasses = 32;
std::array<std::vector<void*>, kClasses>& freeFrames() {
    // Never destroyed: pooled frames stay reachable until the process ends.
    static auto* lists = new std::array<std::vector<void*>, kClasses>();
    return *lists;
}

struct Scheduler {
    std::vector<std::unique_ptr<RoutineSlot>> slots;
    std::vector<RoutineSlot*> freeSlots;
    int liveCount = 0;

    // Room for a big battle's routines up front, so the lists do not regrow in play.
    Scheduler() {
        slots.reserve(4096);
        freeSlots.reserve(4096);
    }

    // Slots already flagged to stop are not matched, which lets stop() loop until nothing is found
    // and lets a running routine start a successor under its own name.
    RoutineSlot* find(RoutineOwner owner, std::string_view name) {
        for (auto& s : slots)
            if (s->live && !s->stopRequested && s->owner == owner && s->name == name) return s.get();
        return nullptr;
    }

    // The slot is reset and handed back before the frame is destroyed, since that runs the
    // destructors of the routine's locals, which may call into the scheduler again.
    void release(RoutineSlot* s) {
        Routine::Handle root = s->root;
        s->root = {};
        s->leaf = {};
        s->live = false;
        s->running = false;
        s->stopRequested = false;
        s->name.clear();
        --liveCount;
        freeSlots.push_back(s);
        if (root) root.destroy();  // destroys awaited children through the parent's frame
    }

    void requestStop(RoutineSlot* s) {
        if (s->running) {
            s->stopRequested = true;  // destroyed once it suspends
        } else {
            release(s);
        }
    }

    // One call may pass through several frames, as a finished child hands control to its parent,
    // so the root is checked for completion rather than the leaf.
    void resume(RoutineSlot* s) {
        s->running = true;
        s->leaf.resume();
        s->running = false;
        if (s->stopRequested || s->root.done()) release(s);
    }
};

Scheduler& scheduler() {
    static Scheduler s;
    return s;
}

}  // namespace

void* allocateRoutineFrame(std::size_t size) {
    // Rounds up: a 100-byte frame gives (100 + 63) / 64 = 2, a 128-byte block. freeRoutineFrame
    // must be given the same size to reach the same list.
    const std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (cls < kClasses) {
        auto& list = freeFrames()[cls];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            return p;
        }
        return ::operator new(cls* kClassBytes);
    }
    return ::operator new(size);
}

void freeRoutineFrame(void* p, std::size_t size) {
    const std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (cls < kClasses) {
        freeFrames()[cls].push_back(p);
        return;
    }
    ::operator delete(p);
}

}  // namespace detail

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // The slot must point at the parent before control moves there, or the next tick would
        // resume the finished child.
        if (p.slot) p.slot->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

// An exception ends only the routine that threw: it is logged here, and an awaiting parent
// continues as if the child had returned.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        logError("routine threw: {}", e.what());
    } catch (...) {
        logError("routine threw an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = handle_.promise();
    // The child takes the parent's slot so that its own waits set the deadline tick() reads.
    child.slot = parent.promise().slot;
    child.continuation = parent;
    if (child.slot) child.slot->leaf = handle_;
    return handle_;
}

void WaitSeconds::await_suspend(Routine::Handle h) noexcept {
    if (auto* slot = h.promise().slot) {
        // A wait of 0.5 begun at time 10 in frame 600 ends on the first tick with time at least
        // 10.5 and frame at least 601; the frame bound makes even a zero wait yield.
        slot->deadline = GameTime::time() + seconds;
        slot->notBeforeFrame = GameTime::frameCount() + 1;
    }
}

void WaitNextFrame::await_suspend(Routine::Handle h) noexcept {
    if (auto* slot = h.promise().slot) {
        slot->deadline = GameTime::time();
        slot->notBeforeFrame = GameTime::frameCount() + 1;
    }
}

namespace Routines {
using detail::scheduler;

namespace {
void launch(RoutineOwner owner, std::string_view name, Routine routine) {
    auto& sch = scheduler();
    detail::RoutineSlot* slot;
    if (!sch.freeSlots.empty()) {
        slot = sch.freeSlots.back();
        sch.freeSlots.pop_back();
    } else {
        sch.slots.push_back(std::make_unique<detail::RoutineSlot>());
        slot = sch.slots.back().get();
    }
    slot->owner = owner;
    slot->name.assign(name);
    slot->root = routine.release();
    // Set before the first resume, because waits reached during that run store their deadline
    // through it.
    slot->root.promise().slot = slot;
    slot->leaf = slot->root;
    slot->live = true;
    slot->stopRequested = false;
    ++sch.liveCount;
    sch.resume(slot);
}
}  // namespace

void start(RoutineOwner owner, std::string_view name, Routine routine) {
    if (!routine.valid()) return;
    auto& sch = scheduler();
    if (!name.empty()) {
        if (auto* old = sch.find(owner, name)) sch.requestStop(old);
    }
    launch(owner, name, std::move(routine));
}

void startAlongside(RoutineOwner owner, std::string_view name, Routine routine) {
    if (!routine.valid()) return;
    launch(owner, name, std::move(routine));
}

void stop(RoutineOwner owner, std::string_view name) {
    auto& sch = scheduler();
    while (auto* s = sch.find(owner, name)) sch.requestStop(s);
}

void stopAll(RoutineOwner owner) {
    auto& sch = scheduler();
    for (auto& s : sch.slots)
        if (s->live && !s->stopRequested && s->owner == owner) sch.requestStop(s.get());
}

bool isRunning(RoutineOwner owner, std::string_view name) {
    return scheduler().find(owner, name) != nullptr;
}

int count() {
    return scheduler().liveCount;
}

void tick() {
    auto& sch = scheduler();
    const float now = GameTime::time();
    const long frame = GameTime::frameCount();
    // Index loop: routines may start others (appended slots wait for their frame).
    for (std::size_t i = 0; i < sch.slots.size(); ++i) {
        detail::RoutineSlot* s = sch.slots[i].get();
        if (!s->live || s->running || s->stopRequested) continue;
        if (frame < s->notBeforeFrame || now < s->deadline) continue;
        sch.resume(s);
    }
}

void clear() {
    auto& sch = scheduler();
    // A running routine is left in place, as a coroutine may be destroyed only while suspended.
    for (auto& s : sch.slots)
        if (s->live && !s->running) sch.release(s.get());
}

}  // namespace Routines
}  // namespace platform
