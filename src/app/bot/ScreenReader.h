#pragma once
// How the bot uses the screens: it reads the buttons on screen (their captions and numbers)
// and taps them one after another, pausing before each tap as a person reading would.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/scene/Math.h"

namespace platform {
class SceneObject;
}

namespace app {

// A button on screen: reachable by a tap at its middle, with the texts drawn on it.
struct ScreenButton {
    platform::SceneObject* object = nullptr;
    platform::Vec2 centre{0.f};
    std::vector<std::string> texts;
    bool isToggle = false;
    bool isOn = false;  // a toggle's tick
};

// The buttons and toggles a tap can reach now, in scene order.
std::vector<ScreenButton> buttonsOnScreen();

class ScreenReader {
public:
    // Picks the button to tap among those on screen, or none.
    using Choice = std::function<const ScreenButton*(const std::vector<ScreenButton>&)>;
    struct Step {
        float readSeconds;  // looked at before the tap (unscaled time)
        Choice choose;
    };

    static Choice anyButton();
    // A toggle whose tick is off (a consent box).
    static Choice uncheckedToggle();
    // A button known by its look rather than a text (a picture button); found by its object name.
    static Choice named(std::string objectName);
    // The button showing exactly this text.
    static Choice captioned(std::string text);
    // The button showing this text and a price no higher than coins.
    static Choice affordable(std::string text, int coins);

    // Replaces the plan; steps whose button is not on screen are skipped after a while.
    void plan(std::initializer_list<Step> steps);
    void plan(std::vector<Step> steps);
    bool busy() const { return next_ < steps_.size() || held_; }
    // Advances the plan by one frame: waits, presses, or releases the press of the last frame.
    void frame();

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    float readUntil_ = -1.f;
    float giveUpAt_ = -1.f;
    bool held_ = false;
    platform::Vec2 heldAt_{0.f};  // released where it was pressed, so it counts as a click
};

}  // namespace app
