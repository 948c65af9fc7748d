#pragma once
// The event bus: one process-wide instance that outlives scene changes. Sending is synchronous:
// SendEvent returns after every handler of that event has run. Registrants remove exactly what
// they registered when they are destroyed, because the bus outlives them.
#include "core/EventConst.h"
#include "core/EventPool.h"

namespace game {

using GameEventHandler = EventHandler<GameEventArgs>;

class EventManager {
public:
    EventManager();

    static EventManager& Instance();

    void AddEvent(EventConst id, const GameEventHandler& handler);
    void RemoveEvent(EventConst id, const GameEventHandler& handler);
    // Without a payload every handler gets a NullEventArgs.
    void SendEvent(void* sender, EventConst id, GameEventArgs* payload = nullptr);
    void SendEvent(void* sender, EventConst id, GameEventArgs& payload) { SendEvent(sender, id, &payload); }

    const EventPool<GameEventArgs>& pool() const { return m_EventPool; }

    // Forgets every handler, as before the first AddEvent (the process's reset, once every
    // object that registered is gone).
    void RemoveAll();

private:
    struct EventSingletonHolder;
    EventPool<GameEventArgs> m_EventPool;
};

}  // namespace game
