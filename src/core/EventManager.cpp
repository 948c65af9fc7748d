/*
 * Forwards the bus's calls to one EventPool, turning each EventConst into its int32_t key and
 * lending the pool eventName for its log lines. The shared instance is built at the first
 * Instance() call, and a reset registered during static initialisation empties it without
 * destroying it.
 */
#include "core/EventManager.h"

#include "platform/log/Singletons.h"

namespace game {

std::string eventName(int32_t id) {
    switch (static_cast<EventConst>(id)) {
        case EventConst::OnGameStart:
            return "OnGameStart";
        case EventConst::OnGamePause:
            return "OnGamePause";
        case EventConst::OnGameResume:
            return "OnGameResume";
        case EventConst::OnGameOver:
            return "OnGameOver";
        case EventConst::ShowDamageText:
            return "ShowDamageText";
        case EventConst::OnCoinCountChange:
            return "OnCoinCountChange";
    }
    return std::to_string(id);
}

struct EventManager::EventSingletonHolder {
    static EventManager& Instance() {
        static EventManager instance;
        return instance;
    }
};

EventManager::EventManager() : m_EventPool(&eventName) {}

EventManager& EventManager::Instance() {
    return EventSingletonHolder::Instance();
}

void EventManager::RemoveAll() {
    // The new pool needs eventName again, or its log lines would show decimal ids. Unlike
    // RemoveEvent, which can leave an id with an empty list, this drops the entries too.
    m_EventPool = EventPool<GameEventArgs>(&eventName);
}

namespace {
const platform::Singletons::Registration kEventsReset{platform::Singletons::Stage::Game,
                                                      "EventManager listeners",
                                                      [] { EventManager::Instance().RemoveAll(); }};
}  // namespace

void EventManager::AddEvent(EventConst id, const GameEventHandler& handler) {
    m_EventPool.AddEvent(static_cast<int32_t>(id), handler);
}

void EventManager::RemoveEvent(EventConst id, const GameEventHandler& handler) {
    m_EventPool.RemoveEvent(static_cast<int32_t>(id), handler);
}

void EventManager::SendEvent(void* sender, EventConst id, GameEventArgs* payload) {
    if (payload) {
        m_EventPool.SendEvent(sender, static_cast<int32_t>(id), *payload);
        return;
    }
    // Handlers take a reference, so a null payload needs a real object; this one lives until the
    // synchronous send returns.
    NullEventArgs empty;
    m_EventPool.SendEvent(sender, static_cast<int32_t>(id), empty);
}

}  // namespace game
