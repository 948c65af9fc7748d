/*
 * Turns one captured pointer into movement axes and falls back to Input::deviceAxes while no
 * pointer is held. Activation registers a handler with Input and lists the joystick as live;
 * deactivation or destruction undoes both. A Down fixes the centre, each Move recomputes the axes
 * from the offset to it, and Up clears them.
 */
#include "platform/input/Joystick.h"

#include <fmt/format.h>

#include <algorithm>

namespace platform {
namespace {

std::vector<Joystick*>& registry() {
    // Never freed: components leave it from their destructors, which may run at exit after
    // a plain static would be gone.
    static auto* list = new std::vector<Joystick*>();
    return *list;
}

}  // namespace

const std::vector<Joystick*>& Joystick::live() {
    return registry();
}

Vec2 Joystick::axes() const {
    return held() ? touchAxes_ : Input::deviceAxes();
}

float Joystick::magnitude() const {
    if (held()) return touchMagnitude_;
    return std::min(1.f, glm::length(Input::deviceAxes()));
}

float Joystick::radiusPixels() const {
    // A radius of 90 is 90 pixels on a 720-pixel-high screen and 180 on a 1440-pixel one.
    return radius * Input::screenSize().y / 720.f;
}

Vec2 Joystick::knob() const {
    // Screen y grows downwards, the vertical axis upwards.
    return centre_ + Vec2{touchAxes_.x, -touchAxes_.y} * radiusPixels();
}

bool Joystick::handlePointer(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Down: {
            const Vec2 screen = Input::screenSize();
            const Vec2 share = event.position / screen;
            if (share.x < area.x || share.y < area.y || share.x > area.z || share.y > area.w) return false;
            if (held()) return false;  // one finger steers; a second press goes elsewhere
            // Runs before pointer_ is set, so a callback that reads axes() still gets the device
            // axes.
            if (onTouchDown) onTouchDown();
            pointer_ = event.id;
            centre_ = event.position;
            touchAxes_ = Vec2{0.f};
            touchMagnitude_ = 0.f;
            return true;
        }
        case PointerPhase::Move: {
            if (event.id != pointer_) return false;
            // At least one pixel, so a tiny radius cannot cause a division by zero.
            const float r = std::max(radiusPixels(), 1.f);
            Vec2 offset = (event.position - centre_) / r;
            offset.y = -offset.y;
            const float len = glm::length(offset);
            if (len <= deadZone) {
                touchAxes_ = Vec2{0.f};
                touchMagnitude_ = 0.f;
            } else if (len > 1.f) {
                touchAxes_ = offset / len;
                touchMagnitude_ = 1.f;
            } else {
                // With a 90-pixel rim, a drag of 27 right and 36 up gives (0.3, 0.4) and magnitude
                // 0.5.
                touchAxes_ = offset;
                touchMagnitude_ = len;
            }
            return true;
        }
        case PointerPhase::Up:
            if (event.id != pointer_) return false;
            release();
            return true;
    }
    return false;
}

void Joystick::release() {
    pointer_ = -1;
    touchAxes_ = Vec2{0.f};
    touchMagnitude_ = 0.f;
}

std::string Joystick::handlerName() const {
    // The address keeps names distinct among joysticks that exist at the same time.
    return fmt::format("joystick@{}", static_cast<const void*>(this));
}

Joystick::~Joystick() {
    // The handler captured this, so it must not outlive the object.
    Input::removePointerHandler(handlerName());
    std::erase(registry(), this);
}

void Joystick::onActivated() {
    Input::addPointerHandler(handlerName(), priority,
                             [this](const PointerEvent& e) { return handlePointer(e); });
    if (std::find(registry().begin(), registry().end(), this) == registry().end()) registry().push_back(this);
}

void Joystick::onDeactivated() {
    Input::removePointerHandler(handlerName());
    std::erase(registry(), this);
    // Removing the handler drops its capture without an Up, so a held stick would otherwise stay
    // deflected.
    release();
}

}  // namespace platform
