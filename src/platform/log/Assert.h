#pragma once
// GAME_ASSERT(condition, message): a precondition the code relies on. When it fails, the
// assertion handler gets the condition's text, the message, the file and the line. The default
// handler writes one error line through the log and aborts; a test installs its own (one that
// throws or records) with Assert::ScopedHandler, which puts the previous one back.
//
// Checked in every build without NDEBUG: the debug, asan and release presets (release is
// RelWithDebInfo with "-O2 -g", so the desktop game and the test suites keep their checks).
// With NDEBUG (the browser build) GAME_ASSERT compiles to nothing and neither the condition nor
// the message is evaluated, so a condition must never do work the game needs.
#include <functional>
#include <string_view>

namespace platform {

struct AssertFailure {
    std::string_view condition;  // the condition as written
    std::string_view message;
    std::string_view file;  // from "src/" on when the path has it
    int line = 0;
};

namespace Assert {

using Handler = std::function<void(const AssertFailure&)>;

// Logs "assertion failed at <file>:<line>: <message> (<condition>)" as an error, then aborts.
[[noreturn]] void defaultHandler(const AssertFailure& failure);
// Installs a handler (an empty one means the default) and returns the one it replaces. A
// handler that returns lets the caller go on past the failed check.
Handler setHandler(Handler handler);

// Called by GAME_ASSERT when a condition fails.
void fail(std::string_view condition, std::string_view message, const char* file, int line);

// Installs a handler for its lifetime.
class ScopedHandler {
public:
    explicit ScopedHandler(Handler handler) : previous_(setHandler(std::move(handler))) {}
    ~ScopedHandler() { setHandler(std::move(previous_)); }
    ScopedHandler(const ScopedHandler&) = delete;
    ScopedHandler& operator=(const ScopedHandler&) = delete;

private:
    Handler previous_;
};

}  // namespace Assert
}  // namespace platform

#ifdef NDEBUG
#define GAME_ASSERT(condition, message) ((void)sizeof(!(condition)), (void)sizeof(message))
#else
#define GAME_ASSERT(condition, message) \
    ((condition) ? (void)0 : ::platform::Assert::fail(#condition, (message), __FILE__, __LINE__))
#endif
