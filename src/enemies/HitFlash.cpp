#include "enemies/HitFlash.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

namespace game {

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
    until_ = platform::GameTime::time() + flashSeconds;
    if (flashing()) return;
    found_.clear();
    object().getComponentsInChildren<platform::MeshRenderer>(found_);
    saved_.reserve(found_.size());
    for (platform::MeshRenderer* m : found_) {
        saved_.emplace_back(m, m->material.emissive);
        m->material.emissive = glm::max(m->material.emissive, flashEmissive);
    }
}

void HitFlash::restore() {
    for (auto& [mesh, emissive] : saved_) mesh->material.emissive = emissive;
    saved_.clear();
}

void HitFlash::onFrame() {
    if (flashing() && platform::GameTime::time() >= until_) restore();
}

void HitFlash::onDeactivated() {
    restore();
}

}  // namespace game
