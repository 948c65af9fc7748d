/*
 * Links transforms into a tree and converts between local and world space by composing the parent
 * chain recursively. Only local values are stored, so moving a parent needs no update of its
 * children. Writers of local values must end with touch(), which refreshes the plain_ flag that
 * lets reads skip a transform. setParent also keeps the world's root list and the object's active
 * state in step.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    // Read before relinking; afterwards the same calls would compose under the new parent.
    const Vec3 pos = position();
    const Quat rot = rotation();
    const Vec3 scale = lossyScale();

    World& world = World::instance();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        world.removeRoot(object_);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        world.addRoot(object_);
    }
    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1.f};
        // A world scale of 2 under a parent of scale 4 becomes a local 0.5.
        localScale_ = scale / ps;
        touch();
    }
    // Comes last, so hooks see the new links and pose.
    object_.propagateActive(object_.activeSelf_ && (!parent_ || parent_->object_.activeInHierarchy_));
}

// An empty path gives this transform. For "Body/Head" the first round takes "Body" and leaves
// "Head", the second leaves nothing. Among children of the same name the first is taken, with no
// going back to try another.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->object_.name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

Vec3 Transform::localEulerAngles() const {
    return quatToEuler(localRotation_);
}
void Transform::setLocalEulerAngles(const Vec3& degrees) {
    localRotation_ = eulerToQuat(degrees);
    touch();
}

void Transform::setPositionUnderParent(const Vec3& world) {
    localPosition_ = parent_->inverseTransformPoint(world);
    touch();
}

Quat Transform::composedRotation() const {
    return parent_->rotation() * localRotation_;
}

void Transform::setRotationUnderParent(const Quat& world) {
    // World is parent times local, so the parent's inverse goes on the left.
    localRotation_ = glm::inverse(parent_->rotation()) * world;
    touch();
}

Vec3 Transform::eulerAngles() const {
    return quatToEuler(rotation());
}
void Transform::setEulerAngles(const Vec3& degrees) {
    setRotation(eulerToQuat(degrees));
}

Vec3 Transform::composedScale() const {
    return parent_->lossyScale() * localScale_;
}

void Transform::setForward(const Vec3& dir) {
    setRotation(lookRotation(dir));
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation stays.
    if (sqrMagnitude(dir) < 1e-12f) return;
    setRotation(lookRotation(dir, worldUp));
}

void Transform::rotate(const Vec3& localEulerDegrees) {
    localRotation_ = localRotation_ * eulerToQuat(localEulerDegrees);
    touch();
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    if (plain_) return parent_ ? parent_->transformPoint(local) : local;
    // Scale, then turn, then move: with scale 2, no turn and position 5 on x, a local x of 1 gives
    // 7.
    Vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    // Undoes the steps of transformPoint from the root down, in reverse order: 7 less 5 is 2, over
    // 2 is 1. Each scale component must be non-zero.
    const Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    return unrotated / localScale_;
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = glm::translate(Mat4{1.f}, localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4{1.f}, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

}  // namespace platform
