#include "core/GameObjectPool.h"

#include "platform/log/Singletons.h"
#include "platform/scene/Resources.h"

namespace game {

namespace {
constexpr std::size_t kQueueReserved = 256;
}  // namespace

void GameObjectPool::Queue::push(platform::ObjectRef ref) {
    // Close the taken gap once it is most of the array, so the array does not creep.
    if (head > 0 && head >= refs.size() / 2) {
        refs.erase(refs.begin(), refs.begin() + static_cast<std::ptrdiff_t>(head));
        head = 0;
    }
    refs.push_back(ref);
}

platform::ObjectRef GameObjectPool::Queue::pop() {
    platform::ObjectRef ref = refs[head++];
    if (head == refs.size()) {
        refs.clear();
        head = 0;
    }
    return ref;
}

GameObjectPool& GameObjectPool::Instance() {
    static GameObjectPool instance;
    return instance;
}

platform::SceneObject* GameObjectPool::GetObj(std::string_view name) {
    auto it = pool.find(name);
    if (it == pool.end()) return nullptr;
    // Entries of objects destroyed meanwhile (a scene change) are dropped on the way to the
    // oldest live one, so a later battle reuses what is left instead of making new copies.
    while (it->second.size() > 0) {
        if (platform::SceneObject* obj = it->second.pop().get()) {
            obj->setActive(true);
            return obj;
        }
    }
    return nullptr;
}

int GameObjectPool::GetObjCount(std::string_view name) const {
    auto it = pool.find(name);
    return it == pool.end() ? 0 : static_cast<int>(it->second.size());
}

void GameObjectPool::RecycleObj(platform::SceneObject& obj) {
    obj.setActive(false);
    auto it = pool.find(std::string_view(obj.name()));
    if (it == pool.end()) {
        it = pool.emplace(obj.name(), Queue{}).first;
        // A battle's pools hold tens to hundreds of objects; room up front spares regrowth in play.
        it->second.refs.reserve(kQueueReserved);
    }
    it->second.push(obj.ref());
}

void GameObjectPool::ClearAllPool() {
    pool.clear();
}

namespace {
const platform::Singletons::Registration kPoolsReset{platform::Singletons::Stage::Game, "GameObjectPool",
                                                     [] { GameObjectPool::Instance().ClearAllPool(); }};
}  // namespace

platform::SceneObject* GameObjectPool::GetOrCreate(std::string_view name, std::string_view templatePath,
                                                   platform::Transform* parent) {
    if (platform::SceneObject* obj = GetObj(name)) {
        if (parent) obj->transform().setParent(parent, false);
        return obj;
    }
    platform::SceneObject* obj = platform::Templates::instantiate(templatePath, parent);
    if (obj) obj->setName(name);
    return obj;
}

}  // namespace game
