/*
 * Converts between Euler angles in degrees and quaternions, and builds a rotation from a
 * direction. quatToEuler undoes the product order used in eulerToQuat, so the two have to change
 * together.
 */
#include "platform/scene/Math.h"

#include <cmath>

namespace platform {

Quat eulerToQuat(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    // A turn about one axis (most are) skips the other two: a zero angle is the identity.
    const Quat id{1.f, 0.f, 0.f, 0.f};
    const Quat qx = r.x != 0.f ? glm::angleAxis(r.x, kRight) : id;
    const Quat qy = r.y != 0.f ? glm::angleAxis(r.y, kUp) : id;
    const Quat qz = r.z != 0.f ? glm::angleAxis(r.z, kForward) : id;
    if (r.x == 0.f && r.z == 0.f) return qy;
    if (r.y == 0.f && r.z == 0.f) return qx;
    if (r.x == 0.f && r.y == 0.f) return qz;
    return qy * qx * qz;
}

Vec3 quatToEuler(const Quat& q) {
    // Inverse of qy * qx * qz, read off the rotation matrix; results in [0, 360).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push this element just past 1 in size, where asin returns NaN.
    const float sx = glm::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90 degrees the y and z turns share an axis and only their combination
        // can be recovered, so z is fixed at 0 and y carries the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.f);
        return deg < 0.f ? deg + 360.f : deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

Quat lookRotation(const Vec3& dir, const Vec3& up) {
    const float len = glm::length(dir);
    if (len < 1e-6f) return Quat{1.f, 0.f, 0.f, 0.f};
    const Vec3 f = dir / len;
    Vec3 r = glm::cross(up, f);
    // An up parallel to dir gives a zero cross product, which cannot be normalized. Looking
    // straight up with the default up, f = (0, 1, 0), falls back to kRight.
    if (sqrMagnitude(r) < 1e-10f) r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kRight, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace platform
