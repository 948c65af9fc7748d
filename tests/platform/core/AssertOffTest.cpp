// The browser build defines NDEBUG; GAME_ASSERT must vanish there, condition and message alike.
#ifndef NDEBUG
#define NDEBUG
#endif
#include "platform/log/Assert.h"

#include <string>

namespace assert_test {

void assertCompiledOut(int* evaluations) {
    GAME_ASSERT(++*evaluations < 0, std::to_string(++*evaluations));
}

}  // namespace assert_test
