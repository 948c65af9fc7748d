#include "player/PlayerEffects.h"

#include "core/Consts.h"
#include "core/Collectable.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/SceneObject.h"

namespace game {

namespace {
constexpr float kEffectShowSeconds = 2.f;
constexpr const char* kHideRoutine = "hide";
}  // namespace

void ExpCollector::onTriggerEnter(platform::SceneObject& other) {
    if (!playerTrans) return;
    if (other.layer() == LayerConst::EXP() || other.layer() == LayerConst::COIN()) {
        if (auto* pickup = other.getComponent<Collectable>()) pickup->flyToPlayer(*playerTrans);
    }
}

void PlayerAddHp::onActivated() {
    if (parti) parti->play();
}

void PlayerAddHp::showAddHp() {
    stopRoutine(kHideRoutine);
    object().setActive(true);
    startRoutine(kHideRoutine, hideLater());
}

platform::Routine PlayerAddHp::hideLater() {
    co_await platform::waitSeconds(kEffectShowSeconds);
    object().setActive(false);
}

void PlayerUpLvEff::showUpLvEff() {
    stopRoutine(kHideRoutine);
    if (object().activeInHierarchy()) {
        for (auto* p : partis)
            if (p) p->restart();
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
