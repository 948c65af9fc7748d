#pragma once
// Answers of the platform services arrive on the main thread on a later frame, never inside
// the call that asked for them, as a phone platform's callbacks do. They ride on timed
// routines of their own owner, so an engine reset drops answers nobody waits for any more.
#include <functional>

#include "platform/routines/Routine.h"

namespace platform::ServiceQueue {

// The routine owner of the services' answers; no scene object has it.
inline constexpr RoutineOwner kOwner = ~RoutineOwner{0} - 7;

// Runs fn at the next routine tick after this frame's.
void post(std::function<void()> fn);

}  // namespace platform::ServiceQueue
