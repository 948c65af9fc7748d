#pragma once
// The toast label: shows a text on the persistent screen layer, floats up 300 units in 0.3 s,
// rests 0.6 s and returns to the pool.
#include <string_view>

#include "screen/GlobalController.h"

namespace platform {
class Label;
class UiRect;
}  // namespace platform

namespace game {

class FlyLabel : public ToastLabel {
public:
    // Set by the template.
    platform::Label* tipText = nullptr;
    platform::UiRect* rt = nullptr;
    // Below the middle of our 720-unit-high landscape screen, so that after its 300-unit rise it
    // rests in sight (from 300 units up it would leave through the top within a tenth of a second).
    platform::Vec3 originPos{0.f, -120.f, 0.f};

    void initText(std::string_view text) override;

    static constexpr float kRise = 300.f;
    static constexpr float kRiseSeconds = 0.3f;
    static constexpr float kRestSeconds = 0.6f;

protected:
    void onStart() override;
};

}  // namespace game
