/*
 * Links an enemy and its animator in both directions: states go out as an integer parameter, and
 * named clip events come back as method calls. With either pointer null, the matching calls do
 * nothing.
 */
#include "enemies/EnemyAnimCtl.h"

#include "enemies/EnemyBase.h"
#include "platform/log/Log.h"

namespace game {

void EnemyAnimCtl::setEnemyState(EnemyStates state) {
    // The enum's numeric values are what the animator sees, so renumbering EnemyStates changes
    // which clips play.
    if (anim) anim->setInteger("State", static_cast<int>(state));
}

void EnemyAnimCtl::attackMakeDamage() {
    if (enemy) enemy->attackMakeDamage();
}

void EnemyAnimCtl::attackAnimEnd() {
    if (enemy) enemy->attackAnimEnd();
}

void EnemyAnimCtl::preAttackEnd() {
    if (enemy) enemy->preAttackEnd();
}

void EnemyAnimCtl::dieAnimEnd() {}

void EnemyAnimCtl::onAnimationEvent(std::string_view eventName) {
    if (eventName == "attackMakeDamage") {
        attackMakeDamage();
    } else if (eventName == "attackAnimEnd") {
        attackAnimEnd();
    } else if (eventName == "preAttackEnd") {
        preAttackEnd();
    } else if (eventName == "dieAnimEnd") {
        dieAnimEnd();
    } else {
        platform::logWarn("enemy animation event '{}' has no handler", eventName);
    }
}

}  // namespace game
