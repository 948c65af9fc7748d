/*
 * Maps the player's states onto the animator's bool parameters and passes on the movement speed.
 * The setters use anim unchecked, so the object must carry an Animator when it is created.
 */
#include "player/PlayerAnimCtl.h"

#include "platform/anim/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"

namespace game {

void PlayerAnimCtl::onCreated() {
    anim = object().getComponent<platform::Animator>();
}

void PlayerAnimCtl::onStart() {
    platform::checkSceneRefs(*this, "PlayerAnimCtl", {SCENE_REF(anim)});
}

// Leaves IsMove alone; setting the Idle state clears that one.
void PlayerAnimCtl::initPlayerStates() {
    anim->setBool("IsDie", false);
    anim->setBool("IsSucc", false);
}

// IsDie and IsSucc stay set through later Idle or Move calls; only initPlayerStates clears them.
void PlayerAnimCtl::setPlayerState(PlayerStates state) {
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
    anim->setFloat("MoveSpeed", speed);
}

}  // namespace game
