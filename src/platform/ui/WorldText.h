#pragma once
// Text that follows an object in the 3D world: floating numbers, names. It is drawn on the
// screen at the projection of its object's position and keeps its size on screen, scaled by
// the object's scale (so a scale tween grows it).
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {

class WorldText : public Component {
public:
    Vec4 color{1.f};
    float fontSize = 34.f;  // screen units of a 720-pixel-high screen
    Vec3 worldOffset{0.f};
    bool shadow = true;

    const std::string& text() const { return text_; }
    void setText(std::string_view text);

    ~WorldText() override;
    static const std::vector<WorldText*>& live();

protected:
    void onActivated() override;
    void onDeactivated() override;

private:
    std::string text_;
};

}  // namespace platform
