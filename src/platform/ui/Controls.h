#pragma once
// Controls that take presses: buttons bound to an operation, toggles with a value. A press
// counts as a click when it is released over the control it began on.
#include <cstdint>
#include <functional>

#include "platform/input/Input.h"
#include "platform/scene/Component.h"

namespace platform {

class Graphic;

class Selectable : public Component {
public:
    bool interactable = true;
    // Tints of the control's own graphic (the Graphic on its object) by state.
    Vec4 normalTint{1.f};
    Vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.f};
    Vec4 disabledTint{0.6f, 0.6f, 0.6f, 0.6f};

    bool pressed() const { return pressed_; }
    // The tint for the current state.
    Vec4 tint() const;

    // Runs the click as a press and a release over the control would.
    virtual void click() = 0;

    // Runs at every click by a pointer, before the control's own (the tap's sound).
    static inline std::function<void()> clickFeedback;

private:
    friend class UiSystem;
    bool pressed_ = false;
};

class Button : public Selectable {
public:
    Button() = default;
    explicit Button(std::function<void()> action) : onClick(std::move(action)) {}

    std::function<void()> onClick;
    void click() override;
};

class Toggle : public Selectable {
public:
    // Shown while the toggle is on (the tick mark); may be null.
    SceneObject* checkmark = nullptr;
    // Called with the new value whenever it changes through a click or setIsOn.
    std::function<void(bool)> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    // Sets the value without the callback (restoring a saved state).
    void setIsOnWithoutNotify(bool on);
    void click() override { setIsOn(!isOn_); }

protected:
    void onActivated() override;

private:
    void showMark();
    bool isOn_ = false;
};

// On a panel that opens in the middle of play: the panel takes only input that begins after
// it is shown. A press (mouse or touch) on the panel within `seconds` of its showing is
// swallowed until it is released, and a key counts only when it goes down after the showing
// (one held from before is ignored until released and pressed again). Restarts whenever its
// object is shown again, or on `restart` (the same panel showing something new).
class PressGuard : public Component {
public:
    // Real seconds after the showing in which no press on the panel counts. [Limit: >= 0]
    float seconds = 0.3f;

    void restart();
    // The guard time has passed: a press that begins now counts.
    bool ready() const;
    // The key went down this frame, after the panel was shown.
    bool fresh(Key key) const;
    // The guard of the object or of one of its parents that is still closed, if any.
    static const PressGuard* closedOver(const SceneObject& object);

protected:
    void onActivated() override { restart(); }

private:
    float shownAt_ = 0.f;
    uint64_t serialAtShow_ = 0;
};

}  // namespace platform
