#pragma once
// A handler of the event bus: an operation of a target object (or a free function). Two handlers
// are equal when they call the same operation on the same target, so a handler formed anew for
// the same pair removes the one registered earlier.
//
//   EventManager::Instance().AddEvent(EventConst::OnGamePause, {this, &GameController::OnGamePause});
#include <cstring>
#include <typeinfo>

namespace game {

template <typename TArgs>
class EventHandler {
public:
    using Function = void (*)(void* sender, TArgs& args);
    template <typename T>
    using Operation = void (T::*)(void* sender, TArgs& args);

    // The empty handler; the bus refuses it.
    EventHandler() = default;

    EventHandler(Function fn) : invoke_(fn ? &invokeFunction : nullptr), type_(&typeid(Function)) {
        std::memcpy(op_, &fn, sizeof fn);
    }

    template <typename T>
    EventHandler(T* target, Operation<T> op)
        : target_(target), invoke_(target && op ? &invokeMember<T> : nullptr), type_(&typeid(T)) {
        static_assert(sizeof(Operation<T>) <= sizeof(op_), "operation pointer does not fit");
        std::memcpy(op_, &op, sizeof op);
    }

    explicit operator bool() const { return invoke_ != nullptr; }
    void operator()(void* sender, TArgs& args) const { invoke_(*this, sender, args); }

    bool operator==(const EventHandler& o) const {
        return invoke_ == o.invoke_ && target_ == o.target_ && std::memcmp(op_, o.op_, sizeof op_) == 0;
    }

    // The type of the target (or of the function), for log lines.
    const std::type_info& targetType() const { return type_ ? *type_ : typeid(void); }

private:
    using Invoker = void (*)(const EventHandler&, void*, TArgs&);

    static void invokeFunction(const EventHandler& h, void* sender, TArgs& args) {
        Function fn;
        std::memcpy(&fn, h.op_, sizeof fn);
        fn(sender, args);
    }
    template <typename T>
    static void invokeMember(const EventHandler& h, void* sender, TArgs& args) {
        Operation<T> op;
        std::memcpy(&op, h.op_, sizeof op);
        (static_cast<T*>(h.target_)->*op)(sender, args);
    }

    void* target_ = nullptr;
    alignas(void*) unsigned char op_[2 * sizeof(void*)] = {};
    Invoker invoke_ = nullptr;
    const std::type_info* type_ = nullptr;
};

}  // namespace game
