/*
 * Carries scene objects and their components through creation, switching on and off, and
 * destruction. Destroying only flags a subtree and queues its top in the world, which runs the
 * hooks and frees the memory later. An object's own flag and its parent's effective state combine
 * in propagateActive, which walks down the tree and calls runActivated or runDeactivated for the
 * components. A component's live_ flag records which of the two took effect last, which keeps the
 * hooks paired.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/World.h"

namespace platform {

SceneObject::SceneObject(std::string_view name) : transform_(*this), name_(name) {}
SceneObject::~SceneObject() = default;

SceneObject& SceneObject::create(std::string_view name, Transform* parent) {
    return World::instance().make(name, parent);
}

void SceneObject::destroy(SceneObject& obj) {
    if (obj.destroyed_) return;
    obj.markDestroyed();
    // Only the top of the subtree is queued, since the world frees descendants along with it.
    // Without an open world the object is merely flagged.
    if (World* world = World::current()) world->pendingDestroy_.push_back(obj.ref_);
}

void SceneObject::markDestroyed() {
    destroyed_ = true;
    for (Transform* c : transform_.children_) c->object_.markDestroyed();
}

void SceneObject::dontDestroyOnLoad(SceneObject& obj) {
    // World::destroyAll looks at persistent_ on roots only, so a flag on a child would have no
    // effect.
    Transform* root = &obj.transform_;
    while (root->parent_) root = root->parent_;
    root->object_.persistent_ = true;
}

SceneObject* SceneObject::findWithTag(std::string_view tag) {
    SceneObject* found = nullptr;
    World::instance().forEachObject([&](SceneObject& o) {
        if (!found && o.activeInHierarchy_ && o.tag_ == tag) found = &o;
    });
    return found;
}

std::vector<SceneObject*> SceneObject::findAllWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    World::instance().forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) out.push_back(&o);
    });
    return out;
}

SceneObject* SceneObject::find(std::string_view name) {
    SceneObject* found = nullptr;
    World::instance().forEachObject([&](SceneObject& o) {
        if (!found && o.activeInHierarchy_ && o.name_ == name) found = &o;
    });
    return found;
}

void SceneObject::setLayerRecursively(int layer) {
    layer_ = layer;
    for (Transform* c : transform_.children_) c->object_.setLayerRecursively(layer);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent. Switching on a child under an inactive parent only
    // stores activeSelf_; its hooks run when the parent comes on.
    const bool parentActive = !transform_.parent_ || transform_.parent_->object_.activeInHierarchy_;
    propagateActive(active && parentActive);
}

void SceneObject::propagateActive(bool shouldBeActive) {
    const bool now = shouldBeActive && !destroyed_;
    // Descendants depend on this object's effective state, so an unchanged state ends the walk
    // here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: a hook may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (now) {
            runActivated(*components_[i]);
        } else {
            runDeactivated(*components_[i]);
        }
    }
    if (!now) stopAllRoutines();
    World::instance().notifyActive(*this, now);
    for (std::size_t i = 0; i < transform_.children_.size(); ++i) {
        SceneObject& child = transform_.children_[i]->object_;
        // Reads activeInHierarchy_ again instead of now, because a hook may have switched this
        // object meanwhile.
        child.propagateActive(activeInHierarchy_ && child.activeSelf_);
    }
}

void SceneObject::runActivated(Component& c) {
    if (!activeInHierarchy_) return;
    if (!c.created_) {
        c.created_ = true;
        c.onCreated();
    }
    // onCreated may have disabled the component or switched the object off, so the conditions are
    // tested again.
    if (c.enabled_ && !c.live_ && activeInHierarchy_) {
        // Set before the hook, so a setEnabled(false) inside onActivated still gets its
        // onDeactivated.
        c.live_ = true;
        if (!c.started_) World::instance().queueStart(c);
        c.onActivated();
    }
}

void SceneObject::runDeactivated(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.onDeactivated();
}

void SceneObject::attach(std::unique_ptr<Component> owned) {
    Component& c = *owned;
    c.object_ = this;
    c.transform_ = &transform_;
    components_.push_back(std::move(owned));
    World::instance().track(c);
    // Runs last because the hooks may use object_, transform_ and the world's lists. On an
    // inactive object nothing runs until propagateActive switches it on.
    runActivated(c);
}

void SceneObject::startRoutine(std::string_view name, Routine routine) {
    if (!activeInHierarchy_ || destroyed_) return;  // an inactive object runs no routines
    Routines::start(routineOwner(), name, std::move(routine));
}
void SceneObject::startRoutineAlongside(std::string_view name, Routine routine) {
    if (!activeInHierarchy_ || destroyed_) return;
    Routines::startAlongside(routineOwner(), name, std::move(routine));
}
void SceneObject::stopRoutine(std::string_view name) {
    Routines::stop(routineOwner(), name);
}
void SceneObject::stopAllRoutines() {
    Routines::stopAll(routineOwner());
}

void SceneObject::sendTriggerEnter(SceneObject& other) {
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
        if (components_[i]->live_) components_[i]->onTriggerEnter(other);
}
void SceneObject::sendTriggerStay(SceneObject& other) {
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
        if (components_[i]->live_) components_[i]->onTriggerStay(other);
}
void SceneObject::sendTriggerExit(SceneObject& other) {
    // Only live_ decides here, so an exit sent while the object is being switched off still
    // reaches components not yet deactivated.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->live_) components_[i]->onTriggerExit(other);
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled) {
        // On an inactive object this does nothing; the stored flag counts at the next activation.
        object_->runActivated(*this);
    } else {
        object_->runDeactivated(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return live_;
}

void Component::startRoutine(std::string_view name, Routine routine) {
    object_->startRoutine(name, std::move(routine));
}
void Component::startRoutineAlongside(std::string_view name, Routine routine) {
    object_->startRoutineAlongside(name, std::move(routine));
}
void Component::stopRoutine(std::string_view name) {
    object_->stopRoutine(name);
}
// Routines are keyed by the object, so this also stops those its other components started.
void Component::stopAllRoutines() {
    object_->stopAllRoutines();
}

SceneObject* ObjectRef::get() const {
    const World* world = World::current();
    return world ? world->resolve(*this) : nullptr;
}

}  // namespace platform
