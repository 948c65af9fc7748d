#pragma once
// Internal header of the physics facility: the collision world that Collider and RigidBody
// register with. Game code includes Physics.h only.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace platform {

// The engine owns it (Engine::facility): made on first use, destroyed by Engine::reset and
// Engine::shutdown after every scene object, so each run or test starts from a fresh one (every
// layer meeting every other, no crowd layers) until the game's layers are set again.
class PhysicsWorld : public FacilityWorld {
public:
    static PhysicsWorld& instance() { return Engine::facility<PhysicsWorld>(); }
    // The world if one is made (for colliders and bodies going away), else nullptr.
    static PhysicsWorld* existing() { return Engine::existing<PhysicsWorld>(); }
    ~PhysicsWorld() override;

    // Colliders join while active and enabled; leaving ends their contacts without events.
    void enable(Collider& c);
    void disable(Collider& c);
    void release(Collider& c);  // the collider is going away
    void reshape(Collider& c);

    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);

    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    void setAllLayersCollide();
    void setCrowdLayers(uint32_t mask);
    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g) { gravity_ = g; }

    std::optional<RayHit> raycast(const Vec3& origin, const Vec3& direction, float length, uint32_t mask);
    int overlapSphere(const Vec3& center, float radius, uint32_t mask, std::vector<SceneObject*>& out);

    void step(float dt);

    int colliderCount() const { return activeColliders_; }
    int contactCount() const { return static_cast<int>(contacts_.size()); }

    // Where the crowd grid files a volume of shape def on an object at pos, turned by rot and
    // scaled by scale: its centre and world bounds. It takes shortcuts for spheres and for
    // capsules turned about up only; libraryPlace is the same answer the long way, through the
    // collision library's own transform and bounds, and the two agree to the bit.
    struct VolumePlace {
        Vec3 centre, lo, hi;
    };
    static VolumePlace crowdPlace(const ShapeDef& def, const Vec3& pos, const Quat& rot, float scale);
    static VolumePlace libraryPlace(const ShapeDef& def, const Vec3& pos, const Quat& rot, float scale);

    struct Impl;

private:
    friend class Engine;
    PhysicsWorld();
    void refilterAll();
    uint32_t layerMask(int layer) const { return layer >= 0 && layer < 32 ? matrix_[layer] : 0u; }

    // The phases of a step, in order: bodies move; volumes follow their objects; the touching
    // pairs are found; they are compared with the last step's into enter, stay and exit events;
    // the events are handed out.
    void moveBodies(float dt);
    void followObjects();
    void findContacts();
    void collectEvents();
    void handOutEvents();

    std::unique_ptr<Impl> impl_;
    uint32_t matrix_[32];
    uint32_t crowdAsked_ = 0;
    Vec3 gravity_{0.f, -9.81f, 0.f};
    std::vector<RigidBody*> bodies_;

    // A touching pair by the registration serials of its two volumes (a < b).
    struct Contact {
        uint64_t key;
        int32_t slotA;
        int32_t slotB;
        bool operator<(const Contact& o) const { return key < o.key; }
    };
    std::vector<Contact> contacts_;  // touching after the last step, sorted by key
    std::vector<Contact> current_;   // scratch of the step
    enum class ContactKind : uint8_t { Enter, Stay, Exit };
    struct ContactEvent {
        Contact contact;
        ContactKind kind;
    };
    std::vector<ContactEvent> events_;  // what the step found, handed out after it
    int activeColliders_ = 0;
};

}  // namespace platform
