#pragma once
// The answer of an asynchronous platform request. The request hands out a Pending at once and
// completes it later on the main thread; a routine waits for it frame by frame:
//
//   auto token = AccountService::instance().currentToken();
//   while (!token.done()) co_await platform::nextFrame();
//
// A request ends in exactly one of three ways: a value, a platform error (a code and a message
// from the platform), or another error (a text, e.g. a broken local file).
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace platform {

struct PlatformError {
    int code = 0;
    std::string message;
};

template <typename T>
class Pending {
public:
    Pending() : state_(std::make_shared<State>()) {}

    bool done() const { return state_->done; }
    bool ok() const { return state_->value.has_value(); }
    // Valid once ok().
    const T& value() const { return *state_->value; }
    // Set when the platform answered with an error code.
    const PlatformError* platformError() const {
        return state_->platformError ? &*state_->platformError : nullptr;
    }
    // The text of any failure (the platform's message or the other error's text).
    const std::string& errorText() const { return state_->errorText; }

    // Only the first completion counts; later ones are ignored.
    void complete(T value) {
        if (state_->done) return;
        state_->value = std::move(value);
        state_->done = true;
    }
    void failWith(PlatformError error) {
        if (state_->done) return;
        state_->errorText = error.message;
        state_->platformError = std::move(error);
        state_->done = true;
    }
    void fail(std::string text) {
        if (state_->done) return;
        state_->errorText = std::move(text);
        state_->done = true;
    }

private:
    struct State {
        bool done = false;
        std::optional<T> value;
        std::optional<PlatformError> platformError;
        std::string errorText;
    };
    std::shared_ptr<State> state_;
};

}  // namespace platform
