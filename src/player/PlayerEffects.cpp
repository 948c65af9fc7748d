/*
 * Calls touched gems and coins to the player and shows two effect objects for two seconds at a
 * time. Both effects run the same cycle: a show call cancels the pending hide routine, makes the
 * object visible and starts a new wait that ends by switching it off.
 */
#include "player/PlayerEffects.h"

#include "core/Collectable.h"
#include "core/Consts.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"

namespace game {

namespace {
constexpr float kEffectShowSeconds = 2.f;
constexpr const char* kHideRoutine = "hide";
}  // namespace

void ExpCollector::onStart() {
    platform::checkSceneRefs(*this, "ExpCollector", {SCENE_REF(playerTrans)});
}

void ExpCollector::onTriggerEnter(platform::SceneObject& other) {
    // Other layers are ignored, and so is an object on the right layer that carries no
    // Collectable.
    if (other.layer() == LayerConst::EXP() || other.layer() == LayerConst::COIN()) {
        if (auto* pickup = other.getComponent<Collectable>()) pickup->flyToPlayer(*playerTrans);
    }
}

void PlayerAddHp::onActivated() {
    if (parti) parti->play();
}

void PlayerAddHp::onStart() {
    platform::checkSceneRefs(*this, "PlayerAddHp", {SCENE_REF(parti)});
}

void PlayerAddHp::showAddHp() {
    // Without this the earlier wait would cut the new showing short: heals at 0 s and 1.5 s would
    // hide at 2 s instead of 3.5 s.
    stopRoutine(kHideRoutine);
    object().setActive(true);
    startRoutine(kHideRoutine, hideLater());
}

platform::Routine PlayerAddHp::hideLater() {
    co_await platform::waitSeconds(kEffectShowSeconds);
    object().setActive(false);
}

void PlayerUpLvEff::onStart() {
    for (std::size_t i = 0; i < partis.size(); ++i)
        platform::checkSceneRefs(*this, "PlayerUpLvEff", {{"partis[" + std::to_string(i) + "]", partis[i]}});
}

void PlayerUpLvEff::showUpLvEff() {
    stopRoutine(kHideRoutine);
    if (object().activeInHierarchy()) {
        for (auto* p : partis) p->restart();
    } else {
        object().setActive(true);
    }
    startRoutine(kHideRoutine, hideLater());
}

platform::Routine PlayerUpLvEff::hideLater() {
    co_await platform::waitSeconds(kEffectShowSeconds);
    object().setActive(false);
}

}  // namespace game
