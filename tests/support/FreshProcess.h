#pragma once
// What a new process of the game starts from: every process-wide instance back as it was before
// first use (platform::Singletons). The tests' main does this before each test and after the
// last; a test that plays a restart of the game in its middle (the store closed and opened
// again, the tables loaded twice) calls it where the old process would end.
#include "platform/log/Singletons.h"

namespace testsupport {

inline void restartAsFreshProcess() {
    platform::Singletons::resetAll();
}

}  // namespace testsupport
