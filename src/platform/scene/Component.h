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
    Transform& transform() const { return *transform_; }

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
    // The engine calls these only for components that override them: the first call that
    // reaches one of these takes the component off that hook's list.
    virtual void onFixedStep() { unusedHooks_ |= kNoFixedStep; }
    virtual void onFrame() { unusedHooks_ |= kNoFrame; }
    // Trigger contacts with another object's volume (sent by the physics world).
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onTriggerStay(SceneObject& /*other*/) {}
    virtual void onTriggerExit(SceneObject& /*other*/) {}

private:
    friend class SceneObject;
    friend class World;
    SceneObject* object_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, kept here so reaching it reads this line only
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // activated and not yet deactivated
    bool startQueued_ = false;
    static constexpr uint8_t kNoFixedStep = 1, kNoFrame = 2;
    uint8_t unusedHooks_ = 0;
    static constexpr uint32_t kNotListed = 0xFFFFFFFFu;
    uint32_t fixedIndex_ = kNotListed;  // places in the world's hook lists
    uint32_t frameIndex_ = kNotListed;
    uint64_t serial_ = 0;  // creation order
};

}  // namespace platform
