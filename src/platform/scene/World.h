#pragma once
// The table of live scene objects and the lists the engine frame walks. Engine-side API:
// game code creates and destroys through SceneObject and loads scenes through Scenes.
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/SceneObject.h"

namespace platform {

class World {
public:
    static World& instance();
    // Objects still alive at process exit are left to the OS: their components may reach
    // facilities that static destruction has already torn down. Call destroyAll first.
    ~World();

    // Engine frame phases over the components that are active and enabled.
    void runStarts();
    void runFixedSteps();
    void runFrames();
    // Frees the objects destroyed during the frame (children before their parents).
    void flushDestroyed();
    // Destroys every object at once, persistent ones only when asked (scene loads, tests).
    void destroyAll(bool includePersistent);

    // Called for each object as it is freed, before its memory goes (tweens, physics, agents).
    using ObjectListener = std::function<void(SceneObject&)>;
    void addDestroyListener(ObjectListener listener) { destroyListeners_.push_back(std::move(listener)); }
    // Called whenever an object's activeInHierarchy changes (physics ends contacts, agents leave the crowd).
    using ActiveListener = std::function<void(SceneObject&, bool active)>;
    void addActiveListener(ActiveListener listener) { activeListeners_.push_back(std::move(listener)); }

    const std::vector<SceneObject*>& roots() const { return roots_; }
    SceneObject* resolve(const ObjectRef& ref) const;
    std::size_t objectCount() const { return liveObjects_; }
    // Every live object in creation order (nullptr holes for freed ones).
    template <typename F>
    void forEachObject(F&& f) const {
        for (const auto& slot : slots_)
            if (slot.object && !slot.object->destroyed()) f(*slot.object);
    }

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    struct Slot {
        std::unique_ptr<SceneObject> object;
        uint32_t generation = 1;
    };

    SceneObject& make(std::string_view name, Transform* parent);
    void addRoot(SceneObject& obj);
    void removeRoot(SceneObject& obj);
    void track(Component& c);
    void untrack(Component& c);
    // A component that became live before its start waits in the start queue.
    void queueStart(Component& c);
    static void compact(std::vector<Component*>& list, uint32_t Component::*index);
    void notifyActive(SceneObject& obj, bool active);
    void free(SceneObject& root);
    void runDestroyedHooks(SceneObject& obj);
    void release(SceneObject& obj);

    std::vector<Slot> slots_{1};  // slot 0 stays empty so a zero ObjectRef never resolves
    std::vector<uint32_t> freeSlots_;
    std::vector<SceneObject*> roots_;
    // Per hook, the components that use it, in creation order (holes compacted per frame), and
    // the components waiting for their start.
    std::vector<Component*> fixedStep_;
    std::vector<Component*> frame_;
    bool hookHoles_ = false;
    std::vector<Component*> startQueue_;
    std::vector<Component*> starting_;
    uint64_t nextSerial_ = 1;
    std::vector<ObjectRef> pendingDestroy_;
    std::size_t liveObjects_ = 0;
    std::vector<ObjectListener> destroyListeners_;
    std::vector<ActiveListener> activeListeners_;
};

}  // namespace platform
