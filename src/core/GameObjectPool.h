#pragma once
// The named object pool: objects that come and go in a battle are deactivated and kept under
// their object name instead of being destroyed, and the next request for that name gets the
// oldest one back. Held objects still belong to their scene; when the scene goes they are
// destroyed with it and their entries go stale (a stale entry is skipped and dropped).
//
//   SceneObject* coin = GameObjectPool::Instance().GetObj(NodePoolNameConst::Coin);
//   if (!coin) { coin = Templates::instantiate(PathConst::Coin); coin->setName(NodePoolNameConst::Coin); }
//   ...
//   GameObjectPool::Instance().RecycleObj(*coin);
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/ObjectRef.h"
#include "platform/scene/SceneObject.h"

namespace game {

class GameObjectPool {
public:
    static GameObjectPool& Instance();

    // The oldest live object held under name, activated; nullptr when none is held. Stale
    // entries (objects destroyed meanwhile) met on the way are dropped.
    platform::SceneObject* GetObj(std::string_view name);
    // Objects held under name, stale ones included; 0 for a name never used.
    int GetObjCount(std::string_view name) const;
    // Deactivates obj and files it under its current name. Recycle an object once per take.
    void RecycleObj(platform::SceneObject& obj);
    // Forgets every held object without destroying it.
    void ClearAllPool();

    // GetObj, or a new copy of the template at templatePath given the pool name; nullptr (with
    // the template's log line) when no such template is registered.
    platform::SceneObject* GetOrCreate(std::string_view name, std::string_view templatePath,
                                       platform::Transform* parent = nullptr);

private:
    // First in, first out over one growable array: taken at head, appended at the back.
    struct Queue {
        std::vector<platform::ObjectRef> refs;
        std::size_t head = 0;
        std::size_t size() const { return refs.size() - head; }
        void push(platform::ObjectRef ref);
        platform::ObjectRef pop();
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Queue, NameHash, std::equal_to<>> pool;
};

}  // namespace game
