#pragma once
// One of the miner's flying discs ("Kuangshu": the miner's; "feipan", 飞盘: flying disc). It sits in the
// miner's disc group; each time the group is shown the disc flies from its rest position out to its turning
// point and back (0.66 s each way, in the group's frame), hurting a player it touches at most once every
// hurtCd seconds with its miner's current damage.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace game {

class Enemy7;

class KuangshuFeipan : public platform::Component {
public:
    // The miner that owns the disc ("ks": Kuangshu, the miner; set by the template); its damage
    // is the disc's damage.
    Enemy7* ksScript = nullptr;
    // Game time after which the disc may hurt again.
    float lastHurtPlayerTime = 0.f;
    // Minimum seconds between two hurts by this disc. [Limit: >= 0]
    float hurtCd = 0.5f;
    // Rest position in the group's frame.
    platform::Vec3 originPos{-0.6f, 0.8f, 0.8f};
    // Turning point of the flight in the group's frame.
    platform::Vec3 localTargetPos{0.f, 0.8f, 5.f};

    // Seconds of each half of the flight.
    static constexpr float kHalfFlight = 0.66f;

protected:
    void onActivated() override;
    void onStart() override;
    void onDeactivated() override;
    void onTriggerEnter(platform::SceneObject& other) override;
    void onTriggerStay(platform::SceneObject& other) override;

private:
    void touch(platform::SceneObject& other);
};

}  // namespace game
