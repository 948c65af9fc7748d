#pragma once
// The on-screen floating joystick. A press anywhere in its area sets the centre; dragging
// gives horizontal and vertical axes in -1..1 (both exactly 0 inside the dead zone) and a
// deflection magnitude from 0 to 1 that is capped at the rim; releasing returns all to 0.
// While the stick is not held, the keys (WASD, arrows), a script or a gamepad's left stick
// give the same axes.
#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/Component.h"

namespace platform {

class Joystick : public Component {
public:
    // Rim radius in screen units of a 720-pixel-high screen (scaled with the screen). [Limit: > 0]
    float radius = 90.f;
    // Share of the radius in which the stick reads 0. [Limit: 0 <= deadZone < 1]
    float deadZone = 0.1f;
    // Where a press takes the stick: shares of the screen, x0, y0, x1, y1 from the top left.
    Vec4 area{0.f, 0.f, 1.f, 1.f};
    // Order among pointer handlers; screen UI asks first (it uses 100).
    int priority = 0;
    // Called on every touch-down, before the axes change.
    std::function<void()> onTouchDown;
    // Draw the ring and knob while held.
    bool visible = true;

    // The joysticks that are live now. Transient: do not keep it.
    static const std::vector<Joystick*>& live();

    float horizontal() const { return axes().x; }
    float vertical() const { return axes().y; }
    // Horizontal right, vertical up.
    Vec2 axes() const;
    float magnitude() const;

    bool held() const { return pointer_ >= 0; }
    // Screen pixels, top-left origin: where the press started and where the knob is drawn.
    Vec2 centre() const { return centre_; }
    Vec2 knob() const;
    float radiusPixels() const;

    ~Joystick() override;

    // The pointer handler the joystick installs while it is active; public for tests.
    bool handlePointer(const PointerEvent& event);

protected:
    void onActivated() override;
    void onDeactivated() override;

private:
    std::string handlerName() const;
    void release();

    int pointer_ = -1;
    Vec2 centre_{0.f};
    Vec2 touchAxes_{0.f};
    float touchMagnitude_ = 0.f;
};

}  // namespace platform
