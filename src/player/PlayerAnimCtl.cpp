#include "player/PlayerAnimCtl.h"

#include "platform/anim/Animator.h"
#include "platform/scene/SceneObject.h"

namespace game {

void PlayerAnimCtl::onCreated() {
    anim = object().getComponent<platform::Animator>();
}

void PlayerAnimCtl::initPlayerStates() {
    if (!anim) return;
    anim->setBool("IsDie", false);
    anim->setBool("IsSucc", false);
}

void PlayerAnimCtl::setPlayerState(PlayerStates state) {
    if (!anim) return;
    switch (state) {
        case PlayerStates::Idle:
            anim->setBool("IsMove", false);
            break;
        case PlayerStates::Move:
            anim->setBool("IsMove", true);
            break;
        case PlayerStates::Die:
            anim->setBool("IsMove", false);
            anim->setBool("IsDie", true);
            break;
        case PlayerStates::Succ:
            anim->setBool("IsMove", false);
            anim->setBool("IsSucc", true);
            break;
    }
}

void PlayerAnimCtl::setSpeedParam(float speed) {
    if (anim) anim->setFloat("MoveSpeed", speed);
}

}  // namespace game
