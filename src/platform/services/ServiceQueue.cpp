/*
 * Wraps fn in a routine that owns it and waits for the next frame before calling it.
 */
#include "platform/services/ServiceQueue.h"

#include <utility>

namespace platform::ServiceQueue {
namespace {

Routine deliver(std::function<void()> fn) {
    co_await nextFrame();
    fn();
}

}  // namespace

void post(std::function<void()> fn) {
    Routines::start(kOwner, "", deliver(std::move(fn)));
}

}  // namespace platform::ServiceQueue
