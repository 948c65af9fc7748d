#pragma once
// The handler table of the event bus: event id -> the ordered list of handlers that a send
// calls as one. A list is never changed in place; adding or removing builds a new one, so a
// send walks the list as it was when the send began while its handlers (un)register freely.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/EventHandler.h"
#include "core/TypeName.h"
#include "platform/log/Log.h"

namespace game {

template <typename TArgs>
class EventPool {
public:
    using Handler = EventHandler<TArgs>;
    using HandlerList = std::vector<Handler>;
    // Names an event id in log lines.
    using IdName = std::string (*)(int32_t id);

    explicit EventPool(IdName idName = &decimalName) : idName_(idName) {}

    // True if the id has handlers and one of them equals handler.
    bool Check(int32_t id, const Handler& handler) const {
        auto it = m_EventHandlers.find(id);
        if (it == m_EventHandlers.end() || !it->second) return false;
        for (const Handler& h : *it->second)
            if (h == handler) return true;
        return false;
    }

    // Throws std::invalid_argument for the empty handler; a duplicate is logged and ignored.
    void AddEvent(int32_t id, const Handler& handler) {
        requireValid(handler);
        auto it = m_EventHandlers.find(id);
        if (it == m_EventHandlers.end()) {
            m_EventHandlers.emplace(id, std::make_shared<const HandlerList>(1, handler));
            return;
        }
        if (Check(id, handler)) {
            platform::logWarn("{} handler AddEvent duplicate!!", typeName(handler.targetType()));
            return;
        }
        auto list = it->second ? std::make_shared<HandlerList>(*it->second) : std::make_shared<HandlerList>();
        list->push_back(handler);
        it->second = std::move(list);
    }

    // Takes out the last handler equal to the given one; the id stays in the table, maybe empty.
    void RemoveEvent(int32_t id, const Handler& handler) {
        requireValid(handler);
        auto it = m_EventHandlers.find(id);
        if (it == m_EventHandlers.end() || !it->second) return;
        const HandlerList& old = *it->second;
        for (std::size_t i = old.size(); i-- > 0;) {
            if (!(old[i] == handler)) continue;
            auto list = std::make_shared<HandlerList>(old);
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            it->second = std::move(list);
            return;
        }
    }

    // Calls every handler of the id in registration order. A handler's exception ends the send
    // and reaches the sender.
    void SendEvent(void* sender, int32_t id, TArgs& args) { HandleEvent(sender, id, args); }

    // Number of handlers registered for id.
    std::size_t handlerCount(int32_t id) const {
        auto it = m_EventHandlers.find(id);
        return it == m_EventHandlers.end() || !it->second ? 0 : it->second->size();
    }
    bool hasEntry(int32_t id) const { return m_EventHandlers.contains(id); }

private:
    static std::string decimalName(int32_t id) { return std::to_string(id); }

    static void requireValid(const Handler& handler) {
        if (!handler) throw std::invalid_argument("Event handler is invalid.");
    }

    void HandleEvent(void* sender, int32_t id, TArgs& args) {
        std::shared_ptr<const HandlerList> list;
        if (auto it = m_EventHandlers.find(id); it != m_EventHandlers.end()) list = it->second;
        if (!list || list->empty()) {
            platform::logInfo("Event '{}' not allow no handler.", idName_(id));
            return;
        }
        for (const Handler& h : *list) h(sender, args);
    }

    std::unordered_map<int32_t, std::shared_ptr<const HandlerList>> m_EventHandlers;
    IdName idName_;
};

}  // namespace game
