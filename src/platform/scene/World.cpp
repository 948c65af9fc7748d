/*
 * Owns the scene objects in numbered slots and drives their components. make fills a slot and
 * hands out its index and generation; release raises the generation, so old references stop
 * resolving. Components wait in a start queue and sit in two lists for fixed steps and frames,
 * where a removed one leaves a null hole. Destroyed objects gather in pendingDestroy_ until
 * flushDestroyed frees them and closes the holes, which must happen outside the loops over those
 * lists.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <utility>

namespace platform {

World& World::open() {
    current_ = new World();
    return *current_;
}

void World::close() {
    if (!current_) return;
    // Needs current_ still set: SceneObject::destroy queues on the current world, and the hooks
    // may use it.
    current_->destroyAll(true);
    // The next world's slots start past every generation handed out here, so a reference
    // kept from this world never resolves in the next one.
    for (const Slot& slot : current_->slots_)
        nextFirstGeneration_ = std::max(nextFirstGeneration_, slot.generation + 1);
    delete std::exchange(current_, nullptr);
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
        slots_.emplace_back().generation = firstGeneration_;
    }
    Slot& slot = slots_[index];
    slot.object.reset(new SceneObject(name));
    SceneObject& obj = *slot.object;
    obj.ref_ = ObjectRef{index, slot.generation};
    ++liveObjects_;
    if (parent) {
        obj.transform_.parent_ = parent;
        parent->children_.push_back(&obj.transform_);
        // Set directly, without hooks, as the object has no components yet.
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
    // After slot 3 goes from generation 5 to 6, a reference {3, 5} gives null. An object flagged
    // destroyed is hidden even before it is freed.
    if (slot.generation != ref.generation || !slot.object || slot.object->destroyed_) return nullptr;
    return slot.object.get();
}

void World::addRoot(SceneObject& obj) {
    roots_.push_back(&obj);
}

void World::removeRoot(SceneObject& obj) {
    auto it = std::find(roots_.begin(), roots_.end(), &obj);
    if (it != roots_.end()) roots_.erase(it);
}

void World::track(Component& c) {
    c.serial_ = nextSerial_++;
    // Each component remembers its place in both lists, so untrack needs no search there.
    c.fixedIndex_ = static_cast<uint32_t>(fixedStep_.size());
    fixedStep_.push_back(&c);
    c.frameIndex_ = static_cast<uint32_t>(frame_.size());
    frame_.push_back(&c);
}

void World::untrack(Component& c) {
    if (c.fixedIndex_ != Component::kNotListed) {
        // Nulled, not erased, so the indices stored in the other components stay right until
        // compact renumbers them.
        fixedStep_[c.fixedIndex_] = nullptr;
        c.fixedIndex_ = Component::kNotListed;
        hookHoles_ = true;
    }
    if (c.frameIndex_ != Component::kNotListed) {
        frame_[c.frameIndex_] = nullptr;
        c.frameIndex_ = Component::kNotListed;
        hookHoles_ = true;
    }
    if (c.startQueued_) {
        c.startQueued_ = false;
        // It may wait in either list, because runStarts swaps startQueue_ into starting_.
        std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
        std::replace(starting_.begin(), starting_.end(), &c, static_cast<Component*>(nullptr));
    }
}

void World::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(&c);
}

void World::notifyActive(SceneObject& obj, bool active) {
    for (auto& l : activeListeners_) l(obj, active);
}

void World::runStarts() {
    if (startQueue_.empty()) return;
    // The components waiting now, in creation order; those that a start creates wait for the
    // next pass.
    starting_.swap(startQueue_);
    std::sort(starting_.begin(), starting_.end(), [](const Component* a, const Component* b) {
        return (a ? a->serial_ : 0) < (b ? b->serial_ : 0);
    });
    for (std::size_t i = 0; i < starting_.size(); ++i) {
        Component* c = starting_[i];
        if (!c) continue;
        c->startQueued_ = false;
        // With startQueued_ off, untrack no longer searches this list, so no pointer may stay
        // behind.
        starting_[i] = nullptr;
        // Deactivated again before its start: it queues again when it comes back.
        if (c->live_ && !c->started_ && !c->object_->destroyed_) {
            // Set before the hook, so a component that switches off and on in onStart is not
            // queued again.
            c->started_ = true;
            c->onStart();
        }
    }
    starting_.clear();
}

void World::runFixedSteps() {
    // Components that a hook adds lie past n and wait for the next pass.
    const std::size_t n = fixedStep_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = fixedStep_[i];
        if (!c || !c->live_ || !c->started_ || c->object_->destroyed_) continue;
        c->onFixedStep();
        // The component is dropped from this list once its hook is flagged unused. The index test
        // makes sure the entry is still its own.
        if ((c->unusedHooks_ & Component::kNoFixedStep) && c->fixedIndex_ == i) {
            fixedStep_[i] = nullptr;
            c->fixedIndex_ = Component::kNotListed;
            hookHoles_ = true;
        }
    }
}

void World::runFrames() {
    const std::size_t n = frame_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Components and their objects lie apart in memory: ask for the coming ones early.
        if (i + 4 < n) __builtin_prefetch(frame_[i + 4]);
        // This reads the component itself, normally requested two rounds earlier. Adding to i
        // instead of subtracting from n avoids unsigned wraparound for short lists.
        if (i + 2 < n)
            if (const Component* next = frame_[i + 2]) __builtin_prefetch(next->object_);
        Component* c = frame_[i];
        if (!c || !c->live_ || !c->started_ || c->object_->destroyed_) continue;
        c->onFrame();
        if ((c->unusedHooks_ & Component::kNoFrame) && c->frameIndex_ == i) {
            frame_[i] = nullptr;
            c->frameIndex_ = Component::kNotListed;
            hookHoles_ = true;
        }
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
        // A component whose object was never active ran no onCreated, so it gets no onDestroyed
        // either.
        if (c.created_) c.onDestroyed();
    }
    for (std::size_t i = 0; i < obj.transform_.children_.size(); ++i)
        runDestroyedHooks(obj.transform_.children_[i]->object_);
}

void World::release(SceneObject& obj) {
    // Last to first, so a parent outlives everything under it.
    while (!obj.transform_.children_.empty()) release(obj.transform_.children_.back()->object_);

    for (auto& l : destroyListeners_) l(obj);
    // The lists hold plain pointers, so the entries must go before the components die.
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
    // The slot is emptied and offered for reuse before the object's destructor runs, so it is
    // already consistent if that destructor reaches back into the world.
    std::unique_ptr<SceneObject> dying = std::move(slot.object);
    freeSlots_.push_back(index);
    dying.reset();
}

void World::flushDestroyed() {
    while (!pendingDestroy_.empty()) {
        std::vector<ObjectRef> batch;
        // Hooks may destroy more objects; they land in the fresh list and the outer loop takes
        // them.
        batch.swap(pendingDestroy_);
        for (const ObjectRef& r : batch) {
            // An entry may already be gone with a destroyed ancestor.
            const Slot& slot = slots_[r.index];
            if (slot.object && slot.generation == r.generation) free(*slot.object);
        }
    }
    if (hookHoles_) {
        compact(fixedStep_, &Component::fixedIndex_);
        compact(frame_, &Component::frameIndex_);
        hookHoles_ = false;
    }
}

// Closes the holes in order: A, null, B becomes A at 0, B at 1, size 2. out never passes the
// reading position, so no unread entry is overwritten.
void World::compact(std::vector<Component*>& list, uint32_t Component::*index) {
    std::size_t out = 0;
    for (Component* c : list) {
        if (!c) continue;
        c->*index = static_cast<uint32_t>(out);
        list[out++] = c;
    }
    list.resize(out);
}

void World::destroyAll(bool includePersistent) {
    std::vector<SceneObject*> doomed;
    for (SceneObject* root : roots_)
        if (includePersistent || !root->persistent_) doomed.push_back(root);
    // This only flags and queues; roots_ itself shrinks in the flush.
    for (SceneObject* root : doomed) SceneObject::destroy(*root);
    flushDestroyed();
}

}  // namespace platform
