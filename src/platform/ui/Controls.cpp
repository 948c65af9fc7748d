/*
 * Picks control tints, passes clicks and toggle changes to callbacks, and keeps a guard closed for
 * a set time after restart(). That call records the time and press serial that ready() and fresh()
 * compare against.
 */
#include "platform/ui/Controls.h"

#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

namespace platform {

Vec4 Selectable::tint() const {
    if (!interactable) return disabledTint;
    return pressed_ ? pressedTint : normalTint;
}

void Button::click() {
    if (interactable && onClick) onClick();
}

void Toggle::setIsOn(bool on) {
    // Setting the same value again does not notify.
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

void PressGuard::restart() {
    // Unscaled time lets the guard open even while the game is paused.
    shownAt_ = GameTime::unscaledTime();
    serialAtShow_ = Input::pressSerial();
}

bool PressGuard::ready() const {
    return GameTime::unscaledTime() - shownAt_ >= seconds;
}

bool PressGuard::fresh(Key key) const {
    return Input::keyPressed(key) && Input::pressSerial(key) > serialAtShow_;
}

const PressGuard* PressGuard::closedOver(const SceneObject& object) {
    // Starts at the object itself, so the nearest closed guard wins.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const auto* g = t->object().getComponent<PressGuard>();
        if (g && g->enabled() && !g->ready()) return g;
    }
    return nullptr;
}

}  // namespace platform
