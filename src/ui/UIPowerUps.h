#pragma once
// The hero's running power-ups on the HUD: one badge per kind that runs, its name, a bar of the
// time left and the seconds, in the order the kinds are listed (kPowerUpSkillIds); the badges
// of kinds that do not run are hidden and the rest close up.
#include <array>

#include "core/SkillTypes.h"
#include "platform/scene/Component.h"

namespace platform {
class Label;
class UiRect;
}  // namespace platform

namespace game {

class UIPowerUps : public platform::Component {
public:
    struct Badge {
        platform::UiRect* rect = nullptr;  // the badge, moved to its slot
        platform::Label* name = nullptr;
        platform::Label* seconds = nullptr;  // whole seconds left, rounded up ("7s")
        platform::UiRect* fill = nullptr;    // width = share left x fillWidth
    };
    // Set by the scene.
    std::array<Badge, kPowerUpKinds> badges{};
    float fillWidth = 120.f;
    float slotHeight = 40.f;  // one badge under the other

    // The badges shown now, by kind index (for tests and the bot's eye).
    bool shown(int index) const;
    int secondsShown(int index) const { return seconds_[static_cast<std::size_t>(index)]; }

protected:
    void onFrame() override;

private:
    std::array<int, kPowerUpKinds> seconds_{};
};

}  // namespace game
