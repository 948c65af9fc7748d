#pragma once
// The first battle of a new save explains itself: one short line each for steering, gems, coins
// and props, at the moment each first matters (the battle running, the first kill dropping gems,
// the first coin picked up, the first prop on the ground). A tap on the line, or a few seconds,
// closes it; each line shows once, and after the first battle none shows again (core/Campaign).
#include <optional>

#include "core/Campaign.h"
#include "platform/scene/Component.h"

namespace platform {
class Label;
}

namespace game {

class UIFirstRunHints : public platform::Component {
public:
    // Set by the scene: the band (this object's child) and its text.
    platform::SceneObject* band = nullptr;
    platform::Label* text = nullptr;
    // Seconds of game time a line stays. [Limit: > 0]
    float showSeconds = 6.f;

    // What the battle shows now.
    struct Moment {
        float runningSeconds = 0.f;  // game time since the battle started
        int kills = 0;
        int coins = 0;
        int propsOnGround = 0;
    };
    // The hint whose moment has come among those not yet shown (shownMask: bit i for Hint i),
    // earliest first; none when every due one was shown.
    static std::optional<Campaign::Hint> dueHint(const Moment& now, int shownMask);

    // The tap on the line.
    void dismiss();
    // The hint showing, or none.
    std::optional<Campaign::Hint> showing() const { return showing_; }

protected:
    void onFrame() override;

private:
    std::optional<Campaign::Hint> showing_;
    float until_ = 0.f;
    int shownMask_ = 0;
};

}  // namespace game
