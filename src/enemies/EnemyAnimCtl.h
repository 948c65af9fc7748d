#pragma once
// The animation bridge on an enemy's model: the enemy's state as the animator's "State"
// parameter, and the clips' events back to the enemy.
#include <string_view>

#include "enemies/EnemyStates.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"

namespace game {

class EnemyBase;

class EnemyAnimCtl : public platform::Component, public platform::AnimationEventReceiver {
public:
    void setEnemyState(EnemyStates state);

    // Clip events.
    void attackMakeDamage();
    void attackAnimEnd();
    void preAttackEnd();
    void dieAnimEnd();

    void onAnimationEvent(std::string_view eventName) override;

    // The model's animator (set by the template).
    platform::Animator* anim = nullptr;
    // The owning enemy (set by the enemy when it is created).
    EnemyBase* enemy = nullptr;
};

}  // namespace game
