/*
 * Checks what GAME_ASSERT does when its condition fails: it hands the condition's text, message,
 * file and line to the current handler, and the caller goes on if that returns. Scoped handlers
 * nest, each putting back the one before it, and with none set a failure logs a line and aborts.
 * Tests that need a failing check skip when asserts are compiled out. The last test runs in both
 * kinds of build, through a function from a unit that defines NDEBUG.
 */
#include "platform/log/Assert.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace assert_test {
// Defined in AssertOffTest.cpp, compiled with NDEBUG: runs GAME_ASSERT(++*evaluations < 0, ...).
void assertCompiledOut(int* evaluations);
}  // namespace assert_test

namespace {

using platform::AssertFailure;
namespace Assert = platform::Assert;

// Holds strings of its own, so a failure can be looked at after the handler has returned.
struct Recorded {
    std::string condition, message, file;
    int line = 0;
};

// A type used just here, so that EXPECT_THROW cannot be met by some other runtime error.
struct AssertFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A build with NDEBUG (a plain CMake Release build, the browser build) compiles GAME_ASSERT out:
// the tests of a failing check have nothing to watch there and skip, saying why.
#ifdef NDEBUG
constexpr bool kAssertsCompiledIn = false;
#else
constexpr bool kAssertsCompiledIn = true;
#endif
// GTEST_SKIP returns from the function it stands in, so this has to be written in the test body
// itself, ahead of the checks; inside a helper it would end only the helper.
#define SKIP_WHEN_ASSERTS_ARE_COMPILED_OUT() \
    if (!kAssertsCompiledIn) GTEST_SKIP() << "GAME_ASSERT is compiled out in this build (NDEBUG)"

// Returns its argument even after a failed check, which shows whether the caller went on.
int checkPositive(int v) {
    GAME_ASSERT(v > 0, "a count must be positive, got " + std::to_string(v));
    return v;
}

TEST(Assert, FailureReachesTheHandlerWithConditionMessageFileAndLine) {
    SKIP_WHEN_ASSERTS_ARE_COMPILED_OUT();
    std::vector<Recorded> seen;
    Assert::ScopedHandler scoped([&](const AssertFailure& f) {
        seen.push_back({std::string(f.condition), std::string(f.message), std::string(f.file), f.line});
    });
    EXPECT_EQ(checkPositive(3), 3);
    EXPECT_TRUE(seen.empty());
    // The assert must stay on the very next line, or the expected number is wrong.
    const int line = __LINE__ + 1;
    GAME_ASSERT(seen.size() == 7, "seven");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].condition, "seen.size() == 7");
    EXPECT_EQ(seen[0].message, "seven");
    EXPECT_TRUE(seen[0].file.ends_with("AssertTest.cpp")) << seen[0].file;
    EXPECT_EQ(seen[0].line, line);
    // A handler that returns lets the caller go on.
    EXPECT_EQ(checkPositive(-2), -2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].condition, "v > 0");
    EXPECT_EQ(seen[1].message, "a count must be positive, got -2");
}

TEST(Assert, ConditionIsEvaluatedOnceAndTheMessageOnlyOnFailure) {
    SKIP_WHEN_ASSERTS_ARE_COMPILED_OUT();
    int conditions = 0, messages = 0;
    auto message = [&] {
        ++messages;
        return std::string("m");
    };
    Assert::ScopedHandler scoped([](const AssertFailure&) {});
    GAME_ASSERT(++conditions > 0, message());
    EXPECT_EQ(conditions, 1);
    EXPECT_EQ(messages, 0);
    // The counter goes from 1 to 2, the check 2 < 0 fails, and only then is the message built.
    GAME_ASSERT(++conditions < 0, message());
    EXPECT_EQ(conditions, 2);
    EXPECT_EQ(messages, 1);
}

TEST(Assert, AThrowingHandlerStopsTheCallerAndScopesRestoreTheHandlerBefore) {
    SKIP_WHEN_ASSERTS_ARE_COMPILED_OUT();
    std::vector<std::string> outer;
    {
        Assert::ScopedHandler recording([&](const AssertFailure& f) { outer.emplace_back(f.message); });
        {
            Assert::ScopedHandler throwing(
                [](const AssertFailure& f) { throw AssertFailed(std::string(f.message)); });
            // The exception leaves through GAME_ASSERT and checkPositive, and only the inner
            // handler sees this failure: the outer list stays empty until the next assert.
            EXPECT_THROW(checkPositive(0), AssertFailed);
        }
        GAME_ASSERT(false, "back to the recorder");
    }
    EXPECT_EQ(outer, (std::vector<std::string>{"back to the recorder"}));
}

TEST(AssertDeathTest, DefaultHandlerLogsAnErrorLineAndAborts) {
    SKIP_WHEN_ASSERTS_ARE_COMPILED_OUT();
    // Every scope above has ended, so the default handler is in place again.
    Assert::Handler none = Assert::setHandler({});
    EXPECT_FALSE(none);
    EXPECT_DEATH(checkPositive(-5),
                 "\\[error\\] assertion failed at .*AssertTest.cpp:[0-9]+: a count must be positive, "
                 "got -5 \\(v > 0\\)");
}

TEST(Assert, CompiledOutWithNdebug) {
    int evaluations = 0;
    bool called = false;
    Assert::ScopedHandler scoped([&](const AssertFailure&) { called = true; });
    assert_test::assertCompiledOut(&evaluations);
    // Had the condition been evaluated this would be 1, and with the message 2.
    EXPECT_EQ(evaluations, 0);
    EXPECT_FALSE(called);
}

}  // namespace
