#pragma once
// The battle's music: the battle loop while the battle runs, the boss loop while a boss lives.
// The result page stops it; a paused battle holds it (the audio does that).
#include <string_view>

#include "platform/scene/Component.h"

namespace game {

class BattleMusic : public platform::Component {
public:
    // The loop for the battle as it stands now, or empty when none should play.
    static std::string_view loopNow();

protected:
    void onFrame() override;
};

}  // namespace game
