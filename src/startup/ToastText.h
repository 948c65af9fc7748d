#pragma once
// A plain toast: a dark rounded strip with one line of text that rises over the screen for a
// moment and returns to the pool. The loading scene's toasts use it when no other toast
// template is registered.
#include <string_view>

#include "platform/routines/Routine.h"
#include "screen/GlobalController.h"

namespace platform {
class Label;
class UiRect;
}  // namespace platform

namespace game {

class ToastText : public ToastLabel {
public:
    // [Limit: > 0] seconds on screen, of unscaled time so a paused game still shows it.
    float showSeconds = 1.6f;
    // Canvas units risen over that time.
    float rise = 90.f;

    platform::Label* text = nullptr;
    platform::UiRect* strip = nullptr;

    void initText(std::string_view str) override;

private:
    platform::Routine floatUp();
};

}  // namespace game
