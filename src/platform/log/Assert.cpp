/*
 * Routes a failed check to the installed handler, or to the default one, which logs and aborts,
 * when none is set.
 */
#include "platform/log/Assert.h"

#include <cstdlib>
#include <string>

#include "platform/log/Log.h"

namespace platform::Assert {
namespace {

Handler& current() {
    static Handler handler;  // empty: the default
    return handler;
}

std::string_view shortPath(std::string_view file) {
    // Searches for the last match: "/src/game/src/a.cpp" becomes "src/a.cpp".
    const auto at = file.rfind("src/");
    return at == std::string_view::npos ? file : file.substr(at);
}

}  // namespace

void defaultHandler(const AssertFailure& failure) {
    logError("assertion failed at {}:{}: {} ({})", failure.file, failure.line, failure.message,
             failure.condition);
    std::abort();
}

Handler setHandler(Handler handler) {
    Handler previous = std::move(current());
    current() = std::move(handler);
    return previous;
}

void fail(std::string_view condition, std::string_view message, const char* file, int line) {
    // Holds views of the caller's texts, so a handler that keeps the failure for later must copy
    // them.
    const AssertFailure failure{condition, message, shortPath(file), line};
    // A copy, so a handler that replaces itself is not destroyed while it runs.
    if (Handler handler = current()) {
        handler(failure);
        return;
    }
    defaultHandler(failure);
}

}  // namespace platform::Assert
