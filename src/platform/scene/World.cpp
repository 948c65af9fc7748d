#include "platform/scene/World.h"

#include <algorithm>

namespace platform {

World& World::get() {
    static World world;
    return world;
}

World::~World() {
    for (auto& slot : slots_) (void)slot.object.release();
}

SceneObject& World::make(std::string_view name, Transform* parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object.reset(new SceneObject(name));
    SceneObject& obj = *slot.object;
    obj.ref_ = ObjectRef{index, slot.generation};
    ++liveObjects_;
    if (parent) {
        obj.transform_.parent_ = parent;
        parent->children_.push_back(&obj.transform_);
        obj.activeInHierarchy_ = parent->object().activeInHierarchy_;
    } else {
        roots_.push_back(&obj);
        obj.activeInHierarchy_ = true;
    }
    return obj;
}

SceneObject* World::resolve(const ObjectRef& ref) const {
    if (ref.index == 0 || ref.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[ref.index];
    if (slot.generation != ref.generation || !slot.object || slot.object->destroyed_) return nullptr;
    return slot.object.get();
}

void World::addRoot(SceneObject& obj) { roots_.push_back(&obj); }

void World::removeRoot(SceneObject& obj) {
    auto it = std::find(roots_.begin(), roots_.end(), &obj);
    if (it != roots_.end()) roots_.erase(it);
}

void World::track(Component& c) {
    c.trackIndex_ = static_cast<uint32_t>(components_.size());
    components_.push_back(&c);
}

void World::untrack(Component& c) {
    if (c.trackIndex_ < components_.size() && components_[c.trackIndex_] == &c) {
        components_[c.trackIndex_] = nullptr;
        componentHoles_ = true;
    }
}

void World::notifyActive(SceneObject& obj, bool active) {
    for (auto& l : activeListeners_) l(obj, active);
}

void World::runStarts() {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->live_ && !c->started_ && !c->object_->destroyed_) {
            c->started_ = true;
            c->onStart();
        }
    }
}

void World::runFixedSteps() {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->live_ && c->started_ && !c->object_->destroyed_) c->onFixedStep();
    }
}

void World::runFrames() {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->live_ && c->started_ && !c->object_->destroyed_) c->onFrame();
    }
}

void World::free(SceneObject& root) {
    // The hooks see the whole tree still standing: first every deactivated hook, then every
    // destroyed hook, parents before children; only then is memory freed, children first.
    root.propagateActive(false);
    runDestroyedHooks(root);
    release(root);
}

void World::runDestroyedHooks(SceneObject& obj) {
    obj.stopAllRoutines();
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        if (c.created_) c.onDestroyed();
    }
    for (std::size_t i = 0; i < obj.transform_.children_.size(); ++i)
        runDestroyedHooks(obj.transform_.children_[i]->object_);
}

void World::release(SceneObject& obj) {
    // Last to first, so a parent outlives everything under it.
    while (!obj.transform_.children_.empty()) release(obj.transform_.children_.back()->object_);

    for (auto& l : destroyListeners_) l(obj);
    for (auto& c : obj.components_) untrack(*c);

    if (Transform* parent = obj.transform_.parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &obj.transform_));
    } else {
        removeRoot(obj);
    }
    const uint32_t index = obj.ref_.index;
    Slot& slot = slots_[index];
    ++slot.generation;
    --liveObjects_;
    std::unique_ptr<SceneObject> dying = std::move(slot.object);
    freeSlots_.push_back(index);
    dying.reset();
}

void World::flushDestroyed() {
    while (!pendingDestroy_.empty()) {
        std::vector<ObjectRef> batch;
        batch.swap(pendingDestroy_);
        for (const ObjectRef& r : batch) {
            // An entry may already be gone with a destroyed ancestor.
            const Slot& slot = slots_[r.index];
            if (slot.object && slot.generation == r.generation) free(*slot.object);
        }
    }
    if (componentHoles_) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < components_.size(); ++i) {
            if (Component* c = components_[i]) {
                c->trackIndex_ = static_cast<uint32_t>(out);
                components_[out++] = c;
            }
        }
        components_.resize(out);
        componentHoles_ = false;
    }
}

void World::destroyAll(bool includePersistent) {
    std::vector<SceneObject*> doomed;
    for (SceneObject* root : roots_)
        if (includePersistent || !root->persistent_) doomed.push_back(root);
    for (SceneObject* root : doomed) SceneObject::destroy(*root);
    flushDestroyed();
}

}  // namespace platform
