#pragma once
// Timed routines: C++20 coroutines bound to an owner (a scene object), started and stopped by
// name. Waits are in game time, so a routine freezes while the time scale is 0.
//
//   Routine Enemy::hitFlash() { setColor(red); co_await waitSeconds(0.1f); setColor(base); }
//   Routines::start(ownerId, "hitFlash", hitFlash());   // replaces a pending "hitFlash"
//
// A routine runs at once up to its first wait. Awaiting another Routine runs it to its end
// first. Frames come from a free-list, so starting routines in steady play does not hit the heap.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>
#include "platform/routines/Coroutine.h"

namespace platform {

using RoutineOwner = uint64_t;

namespace detail {
struct RoutineSlot;
void* allocateRoutineFrame(std::size_t size);
void freeRoutineFrame(void* p, std::size_t size);
}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::RoutineSlot* slot = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size) { return detail::allocateRoutineFrame(size); }
        static void operator delete(void* p, std::size_t size) { detail::freeRoutineFrame(p, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine inside a routine runs it to its end first.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
// Waits that many seconds of game time (at least until the next routine tick).
inline WaitSeconds waitSeconds(float seconds) {
    return WaitSeconds{seconds};
}

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
inline WaitNextFrame nextFrame() {
    return {};
}

namespace Routines {

// Starts routine under owner and name, stopping a pending one of the same name first.
// An empty name makes an anonymous routine, stopped only by stopAll.
void start(RoutineOwner owner, std::string_view name, Routine routine);
// Starts routine under owner and a name that many pending routines share (a volley's bullets):
// none of them is stopped; stop(owner, name) stops them all.
void startAlongside(RoutineOwner owner, std::string_view name, Routine routine);
void stop(RoutineOwner owner, std::string_view name);
void stopAll(RoutineOwner owner);
bool isRunning(RoutineOwner owner, std::string_view name);
int count();
// Resumes every routine whose wait is over; those started during the tick wait for the next.
void tick();
// Drops every routine (scene teardown, tests).
void clear();

}  // namespace Routines
}  // namespace platform
