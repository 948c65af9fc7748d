#include "enemies/HitFlash.h"

#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

namespace game {

namespace {

// The flashes in progress, in no particular order. Never destroyed: a component freed at the
// very end still finds it.
std::vector<HitFlash*>& inProgress() {
    static auto* list = [] {
        auto* l = new std::vector<HitFlash*>();
        l->reserve(1024);  // a whole volley's hits at once without growing in play
        return l;
    }();
    return *list;
}

}  // namespace

void HitFlash::install() {
    platform::Engine::addSystem(platform::Phase::Animation, "hit-flash", [] { fadeDue(); });
}

void HitFlash::fadeDue() {
    auto& list = inProgress();
    const float now = platform::GameTime::time();
    // Back to front: an ended flash leaves its place to the last one, which is already looked at.
    for (std::size_t i = list.size(); i-- > 0;)
        if (now >= list[i]->until_) list[i]->restore();
}

HitFlash::~HitFlash() {
    leaveFlashing();
}

void HitFlash::flash(platform::SceneObject& target) {
    HitFlash* f = target.getComponent<HitFlash>();
    if (!f) f = &target.addComponent<HitFlash>();
    f->flash();
}

void HitFlash::onCreated() {
    // Room for every mesh of a big enemy, so that flashing allocates nothing in play.
    found_.reserve(48);
    saved_.reserve(48);
}

void HitFlash::flash() {
    // Out of play nothing is drawn, and the flash would outlast its object's return.
    if (!object().activeInHierarchy()) return;
    until_ = platform::GameTime::time() + flashSeconds;
    if (flashing()) return;
    found_.clear();
    object().getComponentsInChildren<platform::MeshRenderer>(found_);
    saved_.reserve(found_.size());
    for (platform::MeshRenderer* m : found_) {
        saved_.emplace_back(m, m->material.emissive);
        m->material.emissive = glm::max(m->material.emissive, flashEmissive);
    }
    if (flashing() && flashingIndex_ == kNotFlashing) {
        auto& list = inProgress();
        flashingIndex_ = list.size();
        list.push_back(this);
    }
}

void HitFlash::restore() {
    for (auto& [mesh, emissive] : saved_) mesh->material.emissive = emissive;
    saved_.clear();
    leaveFlashing();
}

void HitFlash::leaveFlashing() {
    if (flashingIndex_ == kNotFlashing) return;
    auto& list = inProgress();
    HitFlash* last = list.back();
    list[flashingIndex_] = last;
    last->flashingIndex_ = flashingIndex_;
    list.pop_back();
    flashingIndex_ = kNotFlashing;
}

void HitFlash::onDeactivated() {
    restore();
}

}  // namespace game
