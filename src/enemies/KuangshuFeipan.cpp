/*
 * Moves a disc out and back with two chained tweens on each activation and hurts the player on
 * contact. Entering and staying in the trigger share one cooldown.
 */
#include "enemies/KuangshuFeipan.h"

#include "core/Consts.h"
#include "enemies/Enemy7.h"
#include "enemies/EnemyBattle.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"
#include "platform/tween/Tween.h"

namespace game {

void KuangshuFeipan::onStart() {
    originPos = transform().localPosition();
}

void KuangshuFeipan::onActivated() {
    lastHurtPlayerTime = 0.f;
    transform().setLocalPosition(originPos);
    platform::Tweens::sequence(object())
        .append(platform::Tweens::localMove(object(), localTargetPos, kHalfFlight))
        .append(platform::Tweens::localMove(object(), originPos, kHalfFlight));
}

// Without this, a flight cut short would still be moving the disc when the next activation starts
// its own.
void KuangshuFeipan::onDeactivated() {
    platform::Tweens::kill(object());
}

void KuangshuFeipan::onTriggerEnter(platform::SceneObject& other) {
    touch(other);
}

void KuangshuFeipan::onTriggerStay(platform::SceneObject& other) {
    touch(other);
}

void KuangshuFeipan::touch(platform::SceneObject& other) {
    if (other.layer() != LayerConst::PLAYER()) return;
    const float now = platform::GameTime::time();
    // Touched at 10.0 with hurtCd 0.5, the disc hurts again only after 10.5.
    if (!(now > lastHurtPlayerTime)) return;
    lastHurtPlayerTime = now + hurtCd;
    EnemyBattle& battle = EnemyBattle::current();
    if (ksScript && battle.playerAlive())
        battle.hitPlayer(ksScript->damage, SkillEffectType::Empty, ksScript->kindNumber());
}

}  // namespace game
