#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

namespace platform {
namespace {

template <typename T>
std::vector<T*>& registry() {
    // Never freed: components leave it from their destructors, which may run at exit after
    // a plain static would be gone.
    static auto* list = new std::vector<T*>();
    return *list;
}

template <typename T>
void enter(T* c) {
    auto& list = registry<T>();
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

template <typename T>
void leave(T* c) {
    std::erase(registry<T>(), c);
}

}  // namespace

Camera::~Camera() {
    leave(this);
}
void Camera::onActivated() {
    enter(this);
}
void Camera::onDeactivated() {
    leave(this);
}

Camera* Camera::main() {
    auto& list = registry<Camera>();
    return list.empty() ? nullptr : list.front();
}

Mat4 Camera::view() const {
    // The engine's objects look along +z with +x on their right; OpenGL's view space looks
    // along -z. Mirroring z keeps the camera's right on the screen's right (the renderer
    // culls clockwise faces to match).
    const Transform& t = transform();
    const Mat4 toLocal =
        glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(Mat4{1.f}, -t.position());
    return glm::scale(Mat4{1.f}, Vec3{1.f, 1.f, -1.f}) * toLocal;
}

Mat4 Camera::projection(float aspect) const {
    const float fov = std::clamp(fieldOfView, 1.f, 170.f);
    return glm::perspective(glm::radians(fov), std::max(aspect, 0.01f), std::max(nearClip, 0.001f),
                            std::max(farClip, nearClip + 0.01f));
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt) {
    if (dt <= 0.f) return current;
    if (smoothTime <= 0.f) {
        velocity = Vec3{0.f};
        return target;
    }
    // The closed form of a critically damped spring, approximated as in most engines.
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 change = current - target;
    const Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    Vec3 out = target + (change + temp) * decay;
    // Never pass the target: a spring that overshoots makes the view swing.
    if (glm::dot(target - current, out - target) > 0.f) {
        out = target;
        velocity = Vec3{0.f};
    }
    return out;
}

// The shake's start is a time on the game clock, which starts again at 0 in a new world.
void FollowCamera::leave(FollowCamera* camera) {
    platform::leave(camera);
    if (registry<FollowCamera>().empty()) shake_ = Shake{};
}

FollowCamera::~FollowCamera() {
    leave(this);
}
void FollowCamera::onActivated() {
    enter(this);
    placed_ = false;
}
void FollowCamera::onDeactivated() {
    leave(this);
}

const std::vector<FollowCamera*>& FollowCamera::live() {
    return registry<FollowCamera>();
}

void FollowCamera::snap() {
    if (SceneObject* t = target.get()) focus_ = t->transform().position() + lookOffset;
    velocity_ = Vec3{0.f};
    placed_ = true;
    place();
}

FollowCamera::Shake FollowCamera::shake_;

// The share of the shake left now, 1 at its start to 0 at its end (and before it).
float FollowCamera::shakeLeft() {
    const Shake& s = shake_;
    if (s.seconds <= 0.f) return 0.f;
    const float age = GameTime::time() - s.start;
    return age < 0.f || age >= s.seconds ? 0.f : 1.f - age / s.seconds;
}

// The shake's offset now: a fixed wobble that fades out.
Vec3 FollowCamera::shakeOffset() {
    const float left = shakeLeft();
    if (left <= 0.f) return Vec3{0.f};
    const float age = GameTime::time() - shake_.start;
    // Each axis at most 1/sqrt(2), so the offset never reaches past the amplitude.
    return Vec3{std::sin(age * 71.f), 0.f, std::cos(age * 53.f)} * (0.70710678f * shake_.amplitude * left);
}

void FollowCamera::shake(float amplitude, float seconds) {
    amplitude = std::clamp(amplitude, 0.f, kMaxShake);
    seconds = std::clamp(seconds, 0.f, kMaxShakeSeconds);
    if (amplitude * seconds <= 0.f || shakeNow() > amplitude) return;
    shake_ = Shake{amplitude, seconds, GameTime::time()};
}

float FollowCamera::shakeNow() {
    return shake_.amplitude * shakeLeft();
}

void FollowCamera::follow(float dt) {
    SceneObject* t = target.get();
    if (!t) return;
    if (!placed_) {
        snap();
        return;
    }
    focus_ = smoothDamp(focus_, t->transform().position() + lookOffset, velocity_, smoothTime, dt);
    place();
}

void FollowCamera::place() {
    const float p = glm::radians(std::clamp(pitch, 5.f, 89.f));
    const float y = glm::radians(yaw);
    const Vec3 forward{std::cos(p) * std::sin(y), -std::sin(p), std::cos(p) * std::cos(y)};
    Transform& tr = transform();
    tr.setPosition(focus_ - forward * distance + shakeOffset());
    tr.setRotation(lookRotation(forward));
}

}  // namespace platform
