#pragma once
// Behaviour attached to a scene object. The hooks run on the main thread in this order over an
// object's life: created (first activation), activated, started (before its first frame hook),
// then fixed step / frame while active and enabled, deactivated, destroyed.
#include <cstdint>
#include <string_view>

#include "platform/routines/Routine.h"
#include "platform/scene/Transform.h"

namespace platform {

class SceneObject;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    // Enabling or disabling runs activated / deactivated when the object is active.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Routines bound to this component's object (deactivating the object stops them).
    void startRoutine(std::string_view name, Routine routine);
    void startRoutineAlongside(std::string_view name, Routine routine);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

protected:
    Component() = default;

    virtual void onCreated() {}
    virtual void onActivated() {}
    virtual void onDeactivated() {}
    virtual void onStart() {}
    virtual void onDestroyed() {}
    virtual void onFixedStep() {}
    virtual void onFrame() {}
    // Trigger contacts with another object's volume (sent by the physics world).
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onTriggerStay(SceneObject& /*other*/) {}
    virtual void onTriggerExit(SceneObject& /*other*/) {}

private:
    friend class SceneObject;
    friend class World;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // activated and not yet deactivated
    uint32_t trackIndex_ = 0;
};

}  // namespace platform
