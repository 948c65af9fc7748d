#pragma once
// Cameras. The renderer draws through the main camera, the first live one. FollowCamera keeps
// a camera above and behind a target at a fixed angle and follows it with smooth damping.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ObjectRef.h"

namespace platform {

class Camera : public Component {
public:
    float fieldOfView = 40.f;  // vertical, degrees [Limit: 1..170]
    float nearClip = 0.3f;
    float farClip = 200.f;

    ~Camera() override;

    // The camera that draws the scene, or nullptr.
    static Camera* main();

    Mat4 view() const;
    Mat4 projection(float aspect) const;
    Mat4 viewProjection(float aspect) const { return projection(aspect) * view(); }

protected:
    void onActivated() override;
    void onDeactivated() override;
};

// A critically damped spring towards target (the smooth damping of cameras and followers):
// reaches the target in about smoothTime seconds without overshooting.
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt);

class FollowCamera : public Component {
public:
    ObjectRef target;
    float pitch = 55.f;        // degrees down from the horizon [Limit: 5..89]
    float yaw = 0.f;           // degrees; 0 looks along +z
    float distance = 20.f;     // from the followed point [Limit: > 0]
    Vec3 lookOffset{0.f};      // added to the target's position
    float smoothTime = 0.15f;  // seconds [Limit: >= 0]; 0 follows rigidly

    ~FollowCamera() override;

    // Jumps to the target at once (scene start, a teleport).
    void snap();
    // Moves one step of dt seconds towards the target; the camera phase calls it.
    void follow(float dt);
    Vec3 focus() const { return focus_; }

    // A short, bounded shake of every follow camera (the hero hurt, an explosion): the view
    // moves by up to `amplitude` units (at most kMaxShake) and settles within `seconds` (at
    // most kMaxShakeSeconds), in game time. A shake keeps the stronger of itself and the one
    // still running, and ends when the last follow camera leaves (a new scene starts still).
    static constexpr float kMaxShake = 0.6f;
    static constexpr float kMaxShakeSeconds = 0.5f;
    static void shake(float amplitude, float seconds);
    // The shake's present reach in units (0 when still).
    static float shakeNow();

    static const std::vector<FollowCamera*>& live();

protected:
    void onActivated() override;
    void onDeactivated() override;

private:
    struct Shake {
        float amplitude = 0.f;
        float seconds = 0.f;
        float start = 0.f;  // game time
    };
    static Shake shake_;
    static float shakeLeft();
    static Vec3 shakeOffset();
    static void leave(FollowCamera* camera);

    void place();
    Vec3 focus_{0.f};
    Vec3 velocity_{0.f};
    bool placed_ = false;
};

}  // namespace platform
