#pragma once
// The animation bridge of the role model: the character's state as animator parameters.
#include "platform/scene/Component.h"
#include "player/PlayerStates.h"

namespace platform {
class Animator;
}

namespace game {

class PlayerAnimCtl : public platform::Component {
public:
    void initPlayerStates();
    void setPlayerState(PlayerStates state);
    void setSpeedParam(float speed);

    // The role model's animator, found on this object when it is created.
    platform::Animator* anim = nullptr;

protected:
    void onCreated() override;
    void onStart() override;
};

}  // namespace game
