#pragma once
// Position, rotation and scale relative to a parent. World values are composed on demand from
// the parent chain (chains are short); scale composes exactly only when it is uniform.
#include <string_view>
#include <vector>

#include "platform/scene/Math.h"

namespace platform {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : object_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return object_; }

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t i) const { return children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by a slash-separated path of names ("Body/Head").
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        touch();
    }
    void setLocalRotation(const Quat& q) {
        localRotation_ = q;
        touch();
    }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        touch();
    }
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(const Vec3& degrees);

    // Under a parent chain that is all plain (the usual case) the world values are the local ones;
    // those reads and writes are inline, everything else composes the chain out of line.
    Vec3 position() const {
        if (!parent_ || parent_->worldPlain()) return localPosition_;
        return parent_->transformPoint(localPosition_);
    }
    void setPosition(const Vec3& world) {
        if (!parent_ || parent_->worldPlain()) {
            localPosition_ = world;
            touch();
        } else {
            setPositionUnderParent(world);
        }
    }
    Quat rotation() const {
        if (!parent_ || parent_->worldPlain()) return localRotation_;
        return composedRotation();
    }
    void setRotation(const Quat& world) {
        if (!parent_ || parent_->worldPlain()) {
            localRotation_ = world;
            touch();
        } else {
            setRotationUnderParent(world);
        }
    }
    // Sets the three local values at once.
    void setLocalPose(const Vec3& p, const Quat& q, const Vec3& s) {
        localPosition_ = p;
        localRotation_ = q;
        localScale_ = s;
        touch();
    }
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& degrees);
    Vec3 lossyScale() const {
        if (!parent_ || parent_->worldPlain()) return localScale_;
        return composedScale();
    }

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    void setForward(const Vec3& dir);

    // Turns the object so that its forward points at target.
    void lookAt(const Vec3& target, const Vec3& worldUp = kUp);
    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotate(const Vec3& localEulerDegrees);

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Mat4 localToWorldMatrix() const;

private:
    friend class SceneObject;
    friend class World;
    // What every frame reads comes first (49 bytes), right after the owning object's flags.
    Transform* parent_ = nullptr;
    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    // At the origin, unturned and unscaled: a child's world values are its local ones (groups
    // that only hold objects, like a pack of enemies, are such).
    bool plain_ = true;
    SceneObject& object_;
    std::vector<Transform*> children_;
    Quat composedRotation() const;
    Vec3 composedScale() const;
    void setPositionUnderParent(const Vec3& world);
    void setRotationUnderParent(const Quat& world);
    void touch() {
        plain_ = localPosition_ == Vec3{0.f} && localRotation_ == Quat{1.f, 0.f, 0.f, 0.f} &&
                 localScale_ == Vec3{1.f};
    }
    // This and every parent plain.
    bool worldPlain() const {
        for (const Transform* t = this; t; t = t->parent_)
            if (!t->plain_) return false;
        return true;
    }
};

}  // namespace platform
