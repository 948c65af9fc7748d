/*
 * Picks a control's tint, runs its click action and keeps a toggle's mark in step with its value.
 */
#include "platform/ui/Controls.h"

#include "platform/scene/SceneObject.h"

namespace platform {

Vec4 Selectable::tint() const {
    if (!interactable) return disabledTint;
    return pressed_ ? pressedTint : normalTint;
}

void Button::click() {
    if (interactable && onClick) onClick();
}

void Toggle::setIsOn(bool on) {
    // Setting the same value again stops here, so a callback that sets the value it was given does
    // not recurse.
    if (on == isOn_) return;
    isOn_ = on;
    showMark();
    if (onValueChanged) onValueChanged(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showMark();
}

void Toggle::onActivated() {
    showMark();
}

void Toggle::showMark() {
    if (checkmark && checkmark->activeSelf() != isOn_) checkmark->setActive(isOn_);
}

}  // namespace platform
