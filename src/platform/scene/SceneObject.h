#pragma once
// An object of a scene: name, tag, layer, active flag, a transform with parent and children,
// and components. Objects are owned by the world; create and destroy through this class.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/Transform.h"

namespace platform {

class SceneObject {
public:
    // Makes an active object under parent (a root of the current scene when parent is null).
    static SceneObject& create(std::string_view name, Transform* parent = nullptr);
    // Marks obj and its descendants destroyed; they go at the end of the frame.
    static void destroy(SceneObject& obj);
    // Keeps a root object (and its tree) across scene loads.
    static void dontDestroyOnLoad(SceneObject& obj);

    // The first active object with that tag, or nullptr.
    static SceneObject* findWithTag(std::string_view tag);
    static std::vector<SceneObject*> findAllWithTag(std::string_view tag);
    // The first active object with that name, or nullptr.
    static SceneObject* find(std::string_view name);

    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& name() const { return name_; }
    void setName(std::string_view name) { name_.assign(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string_view tag) { tag_.assign(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    void setLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs the activated / deactivated hooks of the components of this object and of its
    // descendants whose own flags are set; deactivating stops their routines.
    void setActive(bool active);

    bool destroyed() const { return destroyed_; }
    bool persistent() const { return persistent_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    ObjectRef ref() const { return ref_; }
    RoutineOwner routineOwner() const { return ref_.key(); }

    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "addComponent needs a Component type");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& c = *owned;
        attach(std::move(owned));
        return c;
    }
    template <typename T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (auto* t = getComponent<T>()) return t;
        for (Transform* ch : transform_.children()) {
            SceneObject& o = ch->object();
            if (!includeInactive && !o.activeSelf()) continue;
            if (auto* t = o.getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : transform_.children()) {
            SceneObject& o = ch->object();
            if (!includeInactive && !o.activeSelf()) continue;
            o.getComponentsInChildren<T>(out, includeInactive);
        }
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    void startRoutine(std::string_view name, Routine routine);
    // A routine under a name it shares with others of its kind (Routines::startAlongside).
    void startRoutineAlongside(std::string_view name, Routine routine);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

    // Trigger contacts, delivered to every enabled component while the object is active.
    void sendTriggerEnter(SceneObject& other);
    void sendTriggerStay(SceneObject& other);
    void sendTriggerExit(SceneObject& other);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    explicit SceneObject(std::string_view name);

    void attach(std::unique_ptr<Component> c);
    void propagateActive(bool active);
    void runActivated(Component& c);
    void runDeactivated(Component& c);
    void markDestroyed();

    // The flags and the transform's per-frame fields come first, within 60 bytes, so a pass
    // over many objects touches few cache lines of each.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool persistent_ = false;
    int layer_ = 0;
    Transform transform_;
    ObjectRef ref_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
