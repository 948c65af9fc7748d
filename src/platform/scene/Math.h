#pragma once
// The math types of the engine: y is up, the ground is the x-z plane, an object looks along
// its local +z (forward), +x is its right. Angles at the API are degrees.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};
inline constexpr Vec3 kUp{0.f, 1.f, 0.f};

inline float sqrMagnitude(const Vec3& v) {
    return glm::dot(v, v);
}

// Rotation by euler angles in degrees, applied z first, then x, then y.
Quat eulerToQuat(const Vec3& degrees);
Vec3 quatToEuler(const Quat& q);
// Rotation whose forward is dir (and whose up is as near to up as possible).
Quat lookRotation(const Vec3& dir, const Vec3& up = kUp);

}  // namespace platform
