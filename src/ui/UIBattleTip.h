#pragma once
// A short line across the middle of the screen for what the player must look at now: an elite
// coming, a boss calling its kin or flying into a rage. A new line replaces the one showing.
#include "platform/scene/Component.h"

namespace platform {
class Label;
}

namespace game {

class UIBattleTip : public platform::Component {
public:
    // Set by the scene: the band (this object) and its text.
    platform::Label* text = nullptr;
    // Seconds of game time a line stays. [Limit: > 0]
    float showSeconds = 2.f;

    // Shows the common text textId.
    void show(int textId);
    // Off at once (a panel takes the screen).
    void hide();
    // The text id showing, or 0.
    int shown() const { return shown_; }

protected:
    void onFrame() override;

private:
    int shown_ = 0;
    float until_ = 0.f;
};

}  // namespace game
