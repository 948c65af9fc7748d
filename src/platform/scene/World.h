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
    // The world scene objects live in. The engine owns it: it is made on first use and closed
    // by Engine::reset and Engine::shutdown, so each run or test starts from an empty one.
    static World& instance() { return current_ ? *current_ : open(); }
    // The open world, or nullptr once the engine has closed it (references resolve to nothing
    // then, and destroying does nothing).
    static World* current() { return current_; }
    // Destroys every object (persistent ones too), then the world itself. For the engine.
    static void close();
    // Which world this is since the process started (1, 2, ...): a facility that listens to
    // the world tells by it when a new one has been opened.
    uint64_t serial() const { return serial_; }
    // Objects still alive when a world goes without close() are left to the OS: their
    // components may reach facilities that are already gone.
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
    World() : firstGeneration_(nextFirstGeneration_), serial_(++opened_) {}
    static World& open();
    static inline World* current_ = nullptr;
    static inline uint32_t nextFirstGeneration_ = 1;
    static inline uint64_t opened_ = 0;
    uint32_t firstGeneration_;
    uint64_t serial_;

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
