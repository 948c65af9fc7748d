#pragma once
// The power meter drawn as three bars; each fill shows its share by its local scale x.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {
class SceneObject;
}

namespace game {

class PlayerPower : public platform::Component {
public:
    void setPerLvPowerCount(float count);
    // Fills the bars for p power points: bar 1 takes the first perLvPowerCount points, and so on.
    void setPower(float p);

    platform::SceneObject* power1Trans = nullptr;
    platform::SceneObject* power2Trans = nullptr;
    platform::SceneObject* power3Trans = nullptr;
    platform::Vec3 powScaleTemp{1.f, 1.f, 1.f};
    float perLvPowerCount = 60.f;  // [Limit: > 0]

protected:
    void onStart() override;

private:
    void setBar(platform::SceneObject* bar, float x);
    float shownBars_ = 0.f;
};

}  // namespace game
