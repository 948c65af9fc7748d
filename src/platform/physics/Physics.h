#pragma once
// Trigger physics: collision shapes on scene objects, a layer collision matrix, trigger
// contacts delivered to components, ray casts and sphere overlaps with layer masks, and rigid
// bodies moved by their velocity. Everything steps on the engine's fixed step.
//
// The collision world behind this header does the broadphase and the contact tests; motion is
// ours (no forces, no collision response: a body keeps the velocity it is given).
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {

class SceneObject;

enum class ShapeKind : uint8_t { Sphere, Capsule, Box };

// A collision shape in its object's local frame. A capsule stands along the local y axis;
// height is its full height including both caps. Sizes are scaled by the object's largest
// world scale component.
struct ShapeDef {
    ShapeKind kind = ShapeKind::Sphere;
    float radius = 0.5f;                 // sphere, capsule [Limit: > 0]
    float height = 2.f;                  // capsule [Limit: >= 2 * radius]
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box [Limit: > 0]
    Vec3 center{0.f};                    // offset from the object's origin, local

    static ShapeDef sphere(float radius, Vec3 center = Vec3{0.f});
    static ShapeDef capsule(float radius, float height, Vec3 center = Vec3{0.f});
    static ShapeDef box(Vec3 halfExtents, Vec3 center = Vec3{0.f});
};

// A collision volume on its object's layer. It takes part in contacts and queries while it is
// enabled and its object is active in the hierarchy. Disabling it (or deactivating the object)
// ends its contacts without exit events; enabling it again can report a new enter.
class Collider : public Component {
public:
    explicit Collider(const ShapeDef& def);
    ~Collider() override;

    const ShapeDef& shape() const { return def_; }
    // Changes the shape in place (the pick-up sphere's radius); contacts carry on.
    void setShape(const ShapeDef& def);
    void setRadius(float radius);
    float radius() const { return def_.radius; }

    // Engine side: slot in the collision world, -1 while not in it.
    int32_t worldSlot() const { return slot_; }

protected:
    void onActivated() override;
    void onDeactivated() override;
    void onDestroyed() override;

private:
    friend class PhysicsWorld;
    ShapeDef def_;
    int32_t slot_ = -1;
};

// Moves its object by velocity on every fixed step; gravity adds to the velocity when on.
class RigidBody : public Component {
public:
    RigidBody() = default;
    ~RigidBody() override;

    Vec3 velocity() const { return velocity_; }
    void setVelocity(const Vec3& v) { velocity_ = v; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on) { useGravity_ = on; }
    // A kinematic body is not moved by the physics step (something else places it).
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on) { kinematic_ = on; }

protected:
    void onActivated() override;
    void onDeactivated() override;

private:
    friend class PhysicsWorld;
    Vec3 velocity_{0.f};
    bool useGravity_ = false;
    bool kinematic_ = false;
    int32_t slot_ = -1;
};

struct RayHit {
    SceneObject* object = nullptr;
    Collider* collider = nullptr;
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;
};

// All layers in a mask.
inline constexpr uint32_t kAllLayers = 0xffffffffu;

class Physics {
public:
    // Makes the collision world if there is none (the engine owns it; Engine::reset and
    // Engine::shutdown destroy it) and plugs the physics step into the engine. Call after
    // Engine::reset(), which removes every system and the world with its layer matrix.
    static void install();

    // The layer collision matrix (symmetric). Layers outside 0..31 are ignored.
    static void setLayerCollision(int a, int b, bool collide);
    static bool layersCollide(int a, int b);
    static void setAllLayersCollide();
    // Crowd layers (the game makes its enemies' layer one): their volumes stay out of the broadphase
    // and live in a uniform grid that the other volumes, rays and overlaps look into, so that no
    // pair of two crowd volumes is ever formed. A layer that touches a crowd layer (itself
    // included) is not one while it does.
    static void setCrowdLayers(uint32_t mask);

    static Vec3 gravity();
    static void setGravity(const Vec3& g);

    // Nearest hit of the ray from origin along direction (need not be normalised) within
    // length, against volumes on the layers of mask. A ray starting inside a volume does not
    // hit that volume.
    static std::optional<RayHit> raycast(const Vec3& origin, const Vec3& direction, float length,
                                         uint32_t layerMask = kAllLayers);
    // Appends to out every object (once) that has a volume on the layers of mask touching the
    // sphere; returns how many were appended. out is not cleared, so a reserved vector makes
    // no allocation.
    static int overlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                             std::vector<SceneObject*>& out);
    static std::vector<SceneObject*> overlapSphere(const Vec3& center, float radius,
                                                   uint32_t layerMask = kAllLayers);

    // One physics step: integrate bodies, move volumes, find contacts, send trigger events.
    // The engine runs it from its fixed step once install() has been called.
    static void step(float dt);

    // Counts for tests and the benchmark.
    static int colliderCount();
    static int contactCount();
};

}  // namespace platform
