#include "platform/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

namespace platform {
namespace {

// A manifold point at this distance or less counts as touching (the contact tests keep points
// a little beyond the surface until they break).
constexpr float kTouchSlop = 1e-3f;
constexpr float kBoundsMargin = 0.4f;
// A ray whose mask holds at most this many volumes tests them one by one instead of walking the
// broadphase trees (the melee fan against the player's one capsule).
constexpr std::size_t kDirectRayMost = 16;
// Volumes on crowd layers live in a uniform grid of this cell size (x and z) instead of the
// broadphase; a query wider than kCrowdMostCells cells looks at every crowd volume instead.
constexpr float kCrowdCell = 2.f;
constexpr int kCrowdMostCells = 4096;

// A sphere or a capsule as a segment and a radius, in world space.
struct Swept {
    btVector3 a, b;
    btScalar r;
};

// The closest distance between segments p1-q1 and p2-q2.
btScalar segmentDistance(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    btScalar s = 0, t = 0;
    const btScalar eps = btScalar(1e-12);
    if (a <= eps && e <= eps) return r.length();
    if (a <= eps) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= eps) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > eps ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length();
}

uint32_t layerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

btVector3 bt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

std::unique_ptr<btConvexInternalShape> makeShape(const ShapeDef& d) {
    switch (d.kind) {
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(std::max(d.radius, 1e-4f));
        case ShapeKind::Capsule: {
            const float r = std::max(d.radius, 1e-4f);
            return std::make_unique<btCapsuleShape>(r, std::max(0.f, d.height - 2.f * r));
        }
        case ShapeKind::Box: {
            const Vec3 h = glm::max(d.halfExtents, Vec3{1e-4f});
            auto box = std::make_unique<btBoxShape>(bt(h));
            // The box keeps its size whatever the margin; a small box needs a smaller one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
            return box;
        }
    }
    return nullptr;
}

// The bits of a float without its sign: 0 for a zero, kInfiniteBits or more for an infinity
// or a NaN.
inline uint32_t magnitudeBits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b & 0x7fffffffu;
}
constexpr uint32_t kInfiniteBits = 0x7f800000u;

// A finite turn about up only: no x and no z part.
inline bool turnedAboutUp(const Quat& q) {
    return (magnitudeBits(q.x) | magnitudeBits(q.z)) == 0 && magnitudeBits(q.y) < kInfiniteBits &&
           magnitudeBits(q.w) < kInfiniteBits;
}

// The world centre of a shape whose object stands at pos, turned by rot and scaled by scale;
// aboutUp is turnedAboutUp(rot).
[[gnu::always_inline]] inline Vec3 centreOf(const Vec3& offset, const Vec3& pos, const Quat& rot, float scale,
                                            bool aboutUp) {
    // An offset straight up on an object turned about up only (a walking enemy's capsule)
    // stays straight up: the full turn below gives these very numbers then, down to the last
    // bit, as long as no sum in it meets a zero of either sign and nothing is infinite.
    const float up = offset.y * scale;
    if (aboutUp && (magnitudeBits(offset.x) | magnitudeBits(offset.z)) == 0 && magnitudeBits(pos.x) != 0 &&
        magnitudeBits(pos.z) != 0 && (magnitudeBits(up) | magnitudeBits(pos.y)) != 0 &&
        magnitudeBits(up) < kInfiniteBits)
        return {pos.x, pos.y + up, pos.z};
    return pos + rot * (offset * scale);
}

// What the bounds of a sphere or an upright capsule are made of, read off the shape once for
// each size it takes (kind None: any other shape).
struct ShapeSize {
    enum Kind : uint8_t { None, Sphere, Capsule } kind = None;
    btScalar radius = 0;  // sphere, capsule
    btScalar tall = 0;    // capsule: the radius and the half height of its middle part
};

ShapeSize sizeOf(const btConvexInternalShape& shape) {
    ShapeSize size;
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        size.kind = ShapeSize::Sphere;
        size.radius = static_cast<const btSphereShape&>(shape).getRadius();
    } else if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        if (capsule.getUpAxis() == 1 &&
            magnitudeBits(capsule.getRadius() + capsule.getHalfHeight()) < kInfiniteBits) {
            size.kind = ShapeSize::Capsule;
            size.radius = capsule.getRadius();
            size.tall = capsule.getRadius() + capsule.getHalfHeight();
        }
    }
    return size;
}

// Whether two collision objects come within kTouchSlop of each other, by the library's contact
// test (what is not a sphere or a capsule: boxes).
bool libraryTouch(btCollisionWorld& world, btCollisionObject& a, btCollisionObject& b) {
    struct Touch : btCollisionWorld::ContactResultCallback {
        bool hit = false;
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() <= kTouchSlop) hit = true;
            return 0;
        }
    } cb;
    cb.m_closestDistanceThreshold = kTouchSlop;
    world.contactPairTest(&a, &b, cb);
    return cb.hit;
}

// The bounds of a sphere, or of a capsule turned about up only, straight from its centre and
// its turn, equal to those the shape itself gives for the transform made of them. Returns false
// for any other volume. aboutUp is turnedAboutUp(rot).
[[gnu::always_inline]] inline bool directBounds(const ShapeSize& size, const btVector3& centre,
                                                const Quat& rot, bool aboutUp, btVector3& lo, btVector3& hi) {
    if (size.kind == ShapeSize::Sphere) {
        const btVector3 extent(size.radius, size.radius, size.radius);
        lo = centre - extent;
        hi = centre + extent;
        return true;
    }
    if (size.kind != ShapeSize::Capsule || !aboutUp) return false;
    // The rotation matrix of a turn (0, y, 0, w) about up, worked out the way the transform
    // does it: only the four corner entries are not zero, and two pairs of them are equal.
    const btScalar y = rot.y, w = rot.w;
    const btScalar d = y * y + w * w;
    const btScalar s = btScalar(2) / d;
    if (magnitudeBits(d) >= kInfiniteBits || magnitudeBits(s) >= kInfiniteBits) return false;
    const btScalar ys = y * s;
    const btScalar r = size.radius;
    const btScalar across = r * std::fabs(btScalar(1) - y * ys) + r * std::fabs(w * ys);
    const btVector3 extent(across, size.tall, across);
    lo = centre - extent;
    hi = centre + extent;
    return true;
}

// The world bounds of a shape of that size with its centre at centre, turned by rot.
[[gnu::always_inline]] inline void boundsOf(const btConvexInternalShape& shape, const ShapeSize& size,
                                            const btVector3& centre, const Quat& rot, bool aboutUp,
                                            btVector3& lo, btVector3& hi) {
    if (directBounds(size, centre, rot, aboutUp, lo, hi)) return;
    shape.getAabb(btTransform(btQuaternion(rot.x, rot.y, rot.z, rot.w), centre), lo, hi);
}

}  // namespace

// A volume in the collision world. What the step reads of every volume comes first, in two
// cache lines; the library's collision object comes last.
struct alignas(64) ColliderEntry {
    SceneObject* object = nullptr;  // the collider's object
    std::unique_ptr<btConvexInternalShape> shape;
    btVector3 centre{0, 0, 0};           // the shape's centre in the world
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};  // exact bounds of a crowd volume
    Quat rot{1.f, 0.f, 0.f, 0.f};
    Vec3 pos{0.f};
    float scale = 1.f;
    Vec3 offset{0.f};  // the shape's centre on its object (the collider's)
    int layer = 0;
    uint32_t serial = 0;  // registration serial while active, 0 otherwise
    ShapeSize size;       // of the shape as it is scaled now
    bool crowd = false;   // on a crowd layer: in the crowd grid, not in the broadphase
    bool poseKnown = false;
    // A crowd volume's world transform is set only when a query or contact test reaches it:
    // its bounds come straight from the centre and the turn. placed says whether it is set.
    bool placed = true;

    Collider* collider = nullptr;
    int32_t activeIndex = -1;
    int32_t layerIndex = -1;                     // place in the active list of its layer
    int32_t parkedIndex = -1;                    // place in the parked list while off
    btVector3 fatMin{0, 0, 0}, fatMax{0, 0, 0};  // bounds the broadphase knows
    btCollisionObject obj;

    // After the shape or its scale changed.
    void resized() { size = sizeOf(*shape); }
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{makeConstructionInfo()};
    btCollisionDispatcher dispatcher{&config};
    btHashedOverlappingPairCache pairCache;
    bool pairsReserved = reservePairs(pairCache, 16384);
    btDbvtBroadphase broadphase{&pairCache};
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<ColliderEntry>> entries;
    std::vector<int32_t> freeSlots;
    std::vector<int32_t> active;                   // slots of the active entries
    std::array<std::vector<int32_t>, 32> byLayer;  // slots of the active entries by layer

    // ---- the crowd grid: volumes on layers that never touch each other ----
    struct CrowdItem {
        int32_t cx, cz, slot;
        uint32_t serial;
        uint32_t key;  // cellKey(cx, cz)
    };
    uint32_t crowdLayers = 0;  // in force: the asked-for layers that touch no crowd layer
    std::vector<CrowdItem> crowdItems, crowdSorted;
    std::vector<uint32_t> crowdStart;
    std::vector<uint32_t> crowdCursor;
    uint32_t crowdBuckets = 0;
    btScalar crowdReachX = 0, crowdReachZ = 0;  // the widest half of a crowd volume's bounds
    std::vector<int32_t> crowdFresh;            // enabled since the grid was built
    std::vector<int32_t> seekers;  // the other volumes whose layers meet a crowd layer, this step
    std::vector<uint32_t> visited;
    uint32_t stamp = 0;

    static uint32_t cellKey(int32_t cx, int32_t cz) {
        return static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u;
    }
    static int32_t cellOf(btScalar v) {
        const btScalar x = v * (btScalar(1) / kCrowdCell);
        // Rounding down without the library call where the integer is exact.
        if (x > btScalar(-1e9) && x < btScalar(1e9)) {
            const int32_t i = static_cast<int32_t>(x);
            return x < static_cast<btScalar>(i) ? i - 1 : i;
        }
        return static_cast<int32_t>(std::floor(x));
    }

    // Sets the world transform of a crowd volume that a query or a contact test is about to use.
    static void place(ColliderEntry& e) {
        if (e.placed) return;
        e.obj.setWorldTransform(btTransform(btQuaternion(e.rot.x, e.rot.y, e.rot.z, e.rot.w), e.centre));
        e.placed = true;
    }

    [[gnu::always_inline]] static void crowdBounds(ColliderEntry& e, bool aboutUp) {
        boundsOf(*e.shape, e.size, e.centre, e.rot, aboutUp, e.lo, e.hi);
    }

    // The grid is built anew each step from the crowd volumes in the order of the active list:
    // startCrowdGrid, then fileCrowd for each of them, then finishCrowdGrid.
    void startCrowdGrid() {
        crowdItems.clear();
        crowdFresh.clear();
        // Room for every crowd volume straddling four cells, so that growth comes in a few steps.
        if (crowdItems.capacity() < 4 * active.size()) {
            crowdItems.reserve(8 * active.size());
            crowdSorted.reserve(8 * active.size());
        }
        crowdReachX = crowdReachZ = 0;
    }
    // Each volume in the cell of its centre; a query reaches further by the widest half.
    void fileCrowd(const ColliderEntry& e, int32_t slot) {
        const btScalar hx = btScalar(0.5) * (e.hi.x() - e.lo.x()), hz = btScalar(0.5) * (e.hi.z() - e.lo.z());
        crowdReachX = std::max(crowdReachX, hx);
        crowdReachZ = std::max(crowdReachZ, hz);
        const int32_t cx = cellOf(e.lo.x() + hx), cz = cellOf(e.lo.z() + hz);
        crowdItems.push_back(CrowdItem{cx, cz, slot, e.serial, cellKey(cx, cz)});
    }
    void finishCrowdGrid() {
        uint32_t buckets = 1024;
        while (buckets < crowdItems.size()) buckets <<= 1;
        crowdBuckets = buckets;
        if (crowdStart.capacity() < buckets + 1) {
            crowdStart.reserve(2 * buckets + 1);
            crowdCursor.reserve(2 * buckets);
        }
        crowdStart.assign(buckets + 1, 0u);
        for (const CrowdItem& it : crowdItems) ++crowdStart[(it.key & (buckets - 1)) + 1];
        for (uint32_t k = 0; k < buckets; ++k) crowdStart[k + 1] += crowdStart[k];
        // Counting sort: bucket k holds crowdSorted[crowdStart[k] .. crowdStart[k + 1]), in the
        // order of the active list.
        crowdSorted.resize(crowdItems.size());
        crowdCursor.assign(crowdStart.begin(), crowdStart.end() - 1);
        for (const CrowdItem& it : crowdItems) crowdSorted[crowdCursor[it.key & (buckets - 1)]++] = it;
    }

    ColliderEntry* liveCrowd(int32_t slot, uint32_t serial) const {
        if (slot < 0 || static_cast<std::size_t>(slot) >= entries.size()) return nullptr;
        ColliderEntry* e = entries[static_cast<std::size_t>(slot)].get();
        return e && e->crowd && e->serial != 0 && (serial == 0 || e->serial == serial) ? e : nullptr;
    }

    // Calls f(entry) once for every crowd volume whose bounds meet lo..hi.
    template <typename F>
    void queryCrowd(const btVector3& lo, const btVector3& hi, F&& f) {
        if (visited.size() < entries.size()) visited.resize(entries.size() * 2, 0u);
        if (++stamp == 0) {
            std::fill(visited.begin(), visited.end(), 0u);
            stamp = 1;
        }
        auto offer = [&](ColliderEntry* e) {
            const int32_t slot = e->obj.getUserIndex();
            if (visited[static_cast<std::size_t>(slot)] == stamp) return;
            visited[static_cast<std::size_t>(slot)] = stamp;
            if (e->hi.x() < lo.x() || e->lo.x() > hi.x() || e->hi.y() < lo.y() || e->lo.y() > hi.y() ||
                e->hi.z() < lo.z() || e->lo.z() > hi.z())
                return;
            place(*e);
            f(*e);
        };
        const int64_t x0 = cellOf(lo.x() - crowdReachX), x1 = cellOf(hi.x() + crowdReachX);
        const int64_t z0 = cellOf(lo.z() - crowdReachZ), z1 = cellOf(hi.z() + crowdReachZ);
        if ((x1 - x0 + 1) * (z1 - z0 + 1) > kCrowdMostCells) {
            for (const CrowdItem& it : crowdSorted)
                if (ColliderEntry* e = liveCrowd(it.slot, it.serial)) offer(e);
        } else if (crowdBuckets != 0) {
            for (int64_t cz = z0; cz <= z1; ++cz)
                for (int64_t cx = x0; cx <= x1; ++cx) {
                    const uint32_t k =
                        cellKey(static_cast<int32_t>(cx), static_cast<int32_t>(cz)) & (crowdBuckets - 1);
                    for (uint32_t i = crowdStart[k]; i < crowdStart[k + 1]; ++i) {
                        const CrowdItem& it = crowdSorted[i];
                        if (it.cx != cx || it.cz != cz) continue;
                        if (ColliderEntry* e = liveCrowd(it.slot, it.serial)) offer(e);
                    }
                }
        }
        for (int32_t slot : crowdFresh)
            if (ColliderEntry* e = liveCrowd(slot, 0)) offer(e);
    }

    static bool sweptOf(const ColliderEntry& e, Swept& out) {
        const ShapeDef& d = e.collider->shape();
        const btTransform& t = e.obj.getWorldTransform();
        const btScalar r = std::max(d.radius, 1e-4f) * e.scale;
        if (d.kind == ShapeKind::Sphere) {
            out = Swept{t.getOrigin(), t.getOrigin(), r};
            return true;
        }
        if (d.kind == ShapeKind::Capsule) {
            const btScalar half = std::max(0.f, 0.5f * d.height - std::max(d.radius, 1e-4f)) * e.scale;
            const btVector3 up = t.getBasis().getColumn(1) * half;
            out = Swept{t.getOrigin() - up, t.getOrigin() + up, r};
            return true;
        }
        return false;
    }

    // Whether two volumes touch (a point within kTouchSlop), spheres and capsules exactly,
    // boxes through the library's contact test.
    bool touching(ColliderEntry& a, ColliderEntry& b) {
        Swept sa, sb;
        if (sweptOf(a, sa) && sweptOf(b, sb))
            return segmentDistance(sa.a, sa.b, sb.a, sb.b) <= sa.r + sb.r + kTouchSlop;
        return libraryTouch(world, a.obj, b.obj);
    }

    // Whether the volume in slot is still the one registered under serial.
    bool live(int32_t slot, uint32_t serial) const {
        const ColliderEntry* e = slot >= 0 && slot < static_cast<int32_t>(entries.size())
                                     ? entries[static_cast<std::size_t>(slot)].get()
                                     : nullptr;
        return e && e->serial == serial && e->serial != 0;
    }

    // The broadphase filter of a volume on its layer, layerMask being the layers it meets: none
    // for a crowd volume, which the crowd grid pairs instead.
    void filter(ColliderEntry& e, uint32_t layerMask) {
        e.crowd = (layerBit(e.layer) & crowdLayers) != 0;
        btBroadphaseProxy* proxy = e.obj.getBroadphaseHandle();
        proxy->m_collisionFilterGroup = e.crowd ? 0 : static_cast<int>(layerBit(e.layer));
        proxy->m_collisionFilterMask = e.crowd ? 0 : static_cast<int>(layerMask);
    }
    // After its layer or the matrix changed: the volume's pairs go, and bounds that jump make the
    // broadphase look for its pairs again.
    void refile(ColliderEntry& e, int32_t slot, uint32_t layerMask) {
        filter(e, layerMask);
        broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(
            e.obj.getBroadphaseHandle(), &dispatcher);
        park(e, slot);
        e.poseKnown = false;
    }

    // The volume takes its object's pose (position, turn, scale) if it moved, and its bounds.
    [[gnu::always_inline]] inline void follow(ColliderEntry& e) {
        const Transform& t = e.object->transform();
        const Vec3 pos = t.position();
        const Quat rot = t.rotation();
        const Vec3 s = glm::abs(t.lossyScale());
        const float scale = std::max({s.x, s.y, s.z});
        if (e.poseKnown && pos == e.pos && rot == e.rot && scale == e.scale) {
            if (!e.crowd) touchBounds(e);
            return;
        }
        if (scale != e.scale) {
            e.shape->setLocalScaling(btVector3(scale, scale, scale));
            e.resized();
            // Kept contact points live in the old size: test the pairs afresh.
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(e.obj.getBroadphaseHandle(),
                                                                      &dispatcher);
        }
        e.pos = pos;
        e.rot = rot;
        e.scale = scale;
        e.poseKnown = true;
        const bool aboutUp = turnedAboutUp(rot);
        e.centre = bt(centreOf(e.offset, pos, rot, scale, aboutUp));
        if (e.crowd) {
            // Parked and left alone: the broadphase files it among its fixed volumes, far from
            // the play, where the walks of moving volumes never go.
            e.placed = false;
            crowdBounds(e, aboutUp);
        } else {
            e.obj.setWorldTransform(btTransform(btQuaternion(rot.x, rot.y, rot.z, rot.w), e.centre));
            e.placed = true;
            fitBounds(e);
        }
    }

    void listLayer(ColliderEntry& e, int32_t slot) {
        if (e.layer < 0 || e.layer >= 32) return;
        auto& list = byLayer[static_cast<std::size_t>(e.layer)];
        e.layerIndex = static_cast<int32_t>(list.size());
        list.push_back(slot);
    }
    // Slots of the entries that are off but not released (parked, still in the broadphase).
    std::vector<int32_t> parked;
    void listParked(ColliderEntry& e, int32_t slot) {
        e.parkedIndex = static_cast<int32_t>(parked.size());
        parked.push_back(slot);
    }
    void unlistParked(ColliderEntry& e) {
        if (e.parkedIndex < 0) return;
        const int32_t last = parked.back();
        parked[static_cast<std::size_t>(e.parkedIndex)] = last;
        entries[static_cast<std::size_t>(last)]->parkedIndex = e.parkedIndex;
        parked.pop_back();
        e.parkedIndex = -1;
    }
    void unlistLayer(ColliderEntry& e) {
        if (e.layerIndex < 0) return;
        auto& list = byLayer[static_cast<std::size_t>(e.layer)];
        const int32_t last = list.back();
        list[static_cast<std::size_t>(e.layerIndex)] = last;
        entries[static_cast<std::size_t>(last)]->layerIndex = e.layerIndex;
        list.pop_back();
        e.layerIndex = -1;
    }
    uint32_t nextSerial = 1;
    btSphereShape probeShape{1.f};
    btCollisionObject probe;

    // The pair cache grows its tables when the number of pairs reaches a new high, in the
    // middle of a step; growing it once up front keeps steps free of heap allocations.
    static bool reservePairs(btHashedOverlappingPairCache& cache, int count) {
        std::vector<btBroadphaseProxy> a(static_cast<std::size_t>(count) + 1);
        for (int i = 0; i <= count; ++i) {
            a[i].m_uniqueId = i + 1;
            a[i].m_collisionFilterGroup = a[i].m_collisionFilterMask = 1;
        }
        for (int i = 1; i <= count; ++i) cache.addOverlappingPair(&a[0], &a[i]);
        for (int i = 1; i <= count; ++i) cache.removeOverlappingPair(&a[0], &a[i], nullptr);
        return true;
    }

    static btDefaultCollisionConstructionInfo makeConstructionInfo() {
        btDefaultCollisionConstructionInfo info;
        // Thousands of volumes: room for their pairs without falling back to the heap.
        info.m_defaultMaxPersistentManifoldPoolSize = 16384;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 16384;
        return info;
    }

    ColliderEntry* entryOf(const btCollisionObject* o) const {
        const int slot = o->getUserIndex();
        if (slot < 0 || slot >= static_cast<int>(entries.size())) return nullptr;
        ColliderEntry* e = entries[slot].get();
        return e && &e->obj == o ? e : nullptr;
    }

    // The broadphase keeps bounds a little larger than the volume and hears of a move only
    // when the volume leaves them: most steps of a walking crowd then cost it nothing. The
    // contact tests use the exact pose, so contacts do not change.
    void fitBounds(ColliderEntry& e, bool force = false) {
        btVector3 lo, hi;
        e.shape->getAabb(e.obj.getWorldTransform(), lo, hi);
        if (force || lo.x() < e.fatMin.x() || lo.y() < e.fatMin.y() || lo.z() < e.fatMin.z() ||
            hi.x() > e.fatMax.x() || hi.y() > e.fatMax.y() || hi.z() > e.fatMax.z()) {
            const btVector3 margin(kBoundsMargin, kBoundsMargin, kBoundsMargin);
            e.fatMin = lo - margin;
            e.fatMax = hi + margin;
        }
        touchBounds(e);
    }
    // Unchanged bounds cost the broadphase almost nothing, and telling it anyway keeps the
    // volume among its moving ones: a volume it files as fixed costs tree nodes from the heap
    // when it moves again.
    void touchBounds(ColliderEntry& e) {
        broadphase.setAabb(e.obj.getBroadphaseHandle(), e.fatMin, e.fatMax, &dispatcher);
    }

    // The world's ray test, over both broadphase trees with a stack kept between calls: the
    // library's own builds a new stack (from the heap) for every ray.
    void rayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
        struct Leaves : btDbvt::ICollide {
            btCollisionWorld::RayResultCallback& cb;
            btTransform fromT, toT;
            Leaves(btCollisionWorld::RayResultCallback& c, const btVector3& f, const btVector3& t) : cb(c) {
                fromT.setIdentity();
                fromT.setOrigin(f);
                toT.setIdentity();
                toT.setOrigin(t);
            }
            void Process(const btDbvtNode* leaf) override {
                auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
                if (!cb.needsCollision(proxy)) return;
                auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
                btCollisionWorld::rayTestSingle(fromT, toT, obj, obj->getCollisionShape(),
                                                obj->getWorldTransform(), cb);
            }
        } leaves(cb, from, to);
        btVector3 dir = to - from;
        dir.normalize();
        btVector3 inverse;
        unsigned int signs[3];
        for (int i = 0; i < 3; ++i) {
            inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            signs[i] = inverse[i] < 0 ? 1u : 0u;
        }
        const btScalar lambdaMax = dir.dot(to - from);
        const btVector3 zero(0, 0, 0);
        for (btDbvt& tree : broadphase.m_sets)
            if (tree.m_root)
                tree.rayTestInternal(tree.m_root, from, to, inverse, signs, lambdaMax, zero, zero, rayStack,
                                     leaves);
    }
    // Room for the deepest trees up front (the test grows it to twice its start size).
    btAlignedObjectArray<const btDbvtNode*> rayStack = [] {
        btAlignedObjectArray<const btDbvtNode*> a;
        a.reserve(4 * btDbvt::DOUBLE_STACKSIZE);
        return a;
    }();

    // Parks a volume's bounds far away, each slot at its own spot, so that it overlaps nothing.
    // Slots one after another land all over the parking row instead of side by side (the bits
    // of the slot reversed): the broadphase's trees, which grow towards the nearest branch,
    // then stay bushy. Spots side by side make each tree a chain, that every insert, every
    // walk and every tidying pass goes down to the end of.
    void park(ColliderEntry& e, int32_t slot) {
        uint32_t bits = static_cast<uint32_t>(slot) & 0xffffu, spread = 0;
        for (int i = 0; i < 16; ++i, bits >>= 1) spread = (spread << 1) | (bits & 1u);
        const btVector3 at(1e6f + 16.f * static_cast<float>(spread), -1e6f,
                           1e6f + 16.f * static_cast<float>(static_cast<uint32_t>(slot) >> 16));
        broadphase.setAabb(e.obj.getBroadphaseHandle(), at, at + btVector3(1, 1, 1), &dispatcher);
        e.fatMin = at;
        e.fatMax = at + btVector3(1, 1, 1);
    }
};

PhysicsWorld::~PhysicsWorld() {
    // Volumes and bodies still here forget their places, and the library's world lets go of the
    // volumes before they go.
    for (auto& e : impl_->entries) {
        if (!e) continue;
        e->collider->slot_ = -1;
        impl_->world.removeCollisionObject(&e->obj);
    }
    for (RigidBody* b : bodies_) b->slot_ = -1;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    setAllLayersCollide();
    impl_->probe.setCollisionShape(&impl_->probeShape);
    // The dispatcher's list of contact manifolds grows at each new high too: grow it now.
    std::vector<btPersistentManifold*> manifolds(4096);
    for (auto& mf : manifolds) mf = impl_->dispatcher.getNewManifold(&impl_->probe, &impl_->probe);
    for (auto* mf : manifolds) impl_->dispatcher.releaseManifold(mf);
    contacts_.reserve(1024);
    current_.reserve(1024);
    events_.reserve(2048);
    bodies_.reserve(512);
}

void PhysicsWorld::setCrowdLayers(uint32_t mask) {
    crowdAsked_ = mask;
    refilterAll();
}

void PhysicsWorld::setAllLayersCollide() {
    std::fill(std::begin(matrix_), std::end(matrix_), 0xffffffffu);
    refilterAll();
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        logWarn("layer collision {} / {} is outside the layers 0..31; ignored", a, b);
        return;
    }
    if (collide) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
    refilterAll();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (matrix_[a] >> b) & 1u;
}

void PhysicsWorld::refilterAll() {
    if (!impl_) return;
    // Crowd layers in force: those asked for that touch no crowd layer, themselves included.
    impl_->crowdLayers = 0;
    for (int l = 0; l < 32; ++l)
        if ((crowdAsked_ & (1u << l)) && !(matrix_[l] & crowdAsked_)) impl_->crowdLayers |= 1u << l;
    for (int32_t slot : impl_->active) {
        ColliderEntry& e = *impl_->entries[slot];
        impl_->refile(e, slot, layerMask(e.layer));
    }
}

void PhysicsWorld::enable(Collider& c) {
    Impl& m = *impl_;
    ColliderEntry* e = c.slot_ >= 0 ? m.entries[c.slot_].get() : nullptr;
    if (!e) {
        int32_t slot;
        if (!m.freeSlots.empty()) {
            slot = m.freeSlots.back();
            m.freeSlots.pop_back();
        } else {
            slot = static_cast<int32_t>(m.entries.size());
            m.entries.emplace_back();
            // Room to park every entry, so that switching volumes off never allocates.
            if (m.parked.capacity() < m.entries.size()) m.parked.reserve(2 * m.entries.size());
        }
        m.entries[slot] = std::make_unique<ColliderEntry>();
        e = m.entries[slot].get();
        e->collider = &c;
        e->object = &c.object();
        e->shape = makeShape(c.def_);
        e->obj.setCollisionShape(e->shape.get());
        e->obj.setUserIndex(slot);
        e->obj.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        e->obj.setActivationState(DISABLE_DEACTIVATION);
        c.slot_ = slot;
        m.world.addCollisionObject(&e->obj, 0, 0);
        m.park(*e, slot);
    }
    if (e->serial != 0) return;
    m.unlistParked(*e);
    e->serial = m.nextSerial++;
    e->layer = c.object().layer();
    m.filter(*e, layerMask(e->layer));
    e->poseKnown = false;
    e->activeIndex = static_cast<int32_t>(m.active.size());
    m.active.push_back(c.slot_);
    m.listLayer(*e, c.slot_);
    ++activeColliders_;
    // Place it now, so that queries made before the next step already see it.
    const Transform& t = c.transform();
    e->pos = t.position();
    e->rot = t.rotation();
    const Vec3 s = glm::abs(t.lossyScale());
    e->scale = std::max({s.x, s.y, s.z});
    e->shape->setLocalScaling(btVector3(e->scale, e->scale, e->scale));
    e->resized();
    e->offset = c.def_.center;
    const bool aboutUp = turnedAboutUp(e->rot);
    e->centre = bt(centreOf(e->offset, e->pos, e->rot, e->scale, aboutUp));
    e->obj.setWorldTransform(btTransform(btQuaternion(e->rot.x, e->rot.y, e->rot.z, e->rot.w), e->centre));
    e->placed = true;
    if (e->crowd) {
        m.crowdBounds(*e, aboutUp);
        m.crowdFresh.push_back(c.slot_);
    } else {
        e->fatMin = e->fatMax = btVector3(0, 0, 0);
        m.fitBounds(*e, true);
    }
    e->poseKnown = true;
}

void PhysicsWorld::disable(Collider& c) {
    Impl& m = *impl_;
    if (c.slot_ < 0) return;
    ColliderEntry& e = *m.entries[c.slot_];
    if (e.serial == 0) return;
    e.serial = 0;  // its contacts no longer match: they end without events
    btBroadphaseProxy* proxy = e.obj.getBroadphaseHandle();
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    m.broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, &m.dispatcher);
    m.park(e, c.slot_);
    m.listParked(e, c.slot_);
    m.unlistLayer(e);
    const int32_t last = m.active.back();
    m.active[e.activeIndex] = last;
    m.entries[last]->activeIndex = e.activeIndex;
    m.active.pop_back();
    e.activeIndex = -1;
    --activeColliders_;
}

void PhysicsWorld::release(Collider& c) {
    if (c.slot_ < 0) return;
    disable(c);
    Impl& m = *impl_;
    ColliderEntry& e = *m.entries[c.slot_];
    m.unlistParked(e);
    m.world.removeCollisionObject(&e.obj);
    m.entries[c.slot_].reset();
    m.freeSlots.push_back(c.slot_);
    c.slot_ = -1;
}

void PhysicsWorld::reshape(Collider& c) {
    if (c.slot_ < 0) return;
    Impl& m = *impl_;
    ColliderEntry& e = *m.entries[c.slot_];
    btBroadphaseProxy* proxy = e.obj.getBroadphaseHandle();
    // Contact algorithms are made for a pair of shape kinds: drop the pairs, keep our contacts.
    m.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &m.dispatcher);
    if (e.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE && c.def_.kind == ShapeKind::Sphere) {
        static_cast<btSphereShape*>(e.shape.get())->setUnscaledRadius(std::max(c.def_.radius, 1e-4f));
    } else {
        e.shape = makeShape(c.def_);
        e.obj.setCollisionShape(e.shape.get());
    }
    e.shape->setLocalScaling(btVector3(e.scale, e.scale, e.scale));
    e.resized();
    e.offset = c.def_.center;
    e.poseKnown = false;
}

void PhysicsWorld::addBody(RigidBody& b) {
    if (b.slot_ >= 0) return;
    b.slot_ = static_cast<int32_t>(bodies_.size());
    bodies_.push_back(&b);
}

void PhysicsWorld::removeBody(RigidBody& b) {
    if (b.slot_ < 0) return;
    RigidBody* last = bodies_.back();
    bodies_[b.slot_] = last;
    last->slot_ = b.slot_;
    bodies_.pop_back();
    b.slot_ = -1;
}

namespace {

struct MaskedRay : btCollisionWorld::ClosestRayResultCallback {
    MaskedRay(const btVector3& from, const btVector3& to, const PhysicsWorld::Impl& m, uint32_t mask)
        : ClosestRayResultCallback(from, to), impl(m), layerMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        ColliderEntry* e = impl.entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!e || e->serial == 0 || !(layerBit(e->layer) & layerMask)) return false;
        PhysicsWorld::Impl::place(*e);
        return true;
    }
    const PhysicsWorld::Impl& impl;
    uint32_t layerMask;
};

struct MaskedOverlap : btCollisionWorld::ContactResultCallback {
    MaskedOverlap(const PhysicsWorld::Impl& m, uint32_t mask, std::vector<SceneObject*>& o)
        : impl(m), layerMask(mask), out(o), first(o.size()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        ColliderEntry* e = impl.entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!e || e->serial == 0 || !(layerBit(e->layer) & layerMask)) return false;
        PhysicsWorld::Impl::place(*e);
        return true;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > kTouchSlop) return 0;
        const btCollisionObject* other =
            w0->getCollisionObject() == &impl.probe ? w1->getCollisionObject() : w0->getCollisionObject();
        const ColliderEntry* e = impl.entryOf(other);
        if (!e || e->serial == 0) return 0;
        SceneObject* obj = &e->collider->object();
        if (std::find(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), obj) == out.end())
            out.push_back(obj);
        return 0;
    }
    const PhysicsWorld::Impl& impl;
    uint32_t layerMask;
    std::vector<SceneObject*>& out;
    std::size_t first;
};

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float length,
                                            uint32_t mask) {
    const float len = glm::length(direction);
    if (!(len > 1e-6f) || !(length > 0.f) || !std::isfinite(length)) return std::nullopt;
    const Vec3 dir = direction / len;
    const btVector3 from = bt(origin), to = bt(origin + dir * length);
    MaskedRay cb(from, to, *impl_, mask);
    const uint32_t treeMask = mask & ~impl_->crowdLayers;
    std::size_t few = 0;
    for (int l = 0; l < 32; ++l)
        if (treeMask & (1u << l)) few += impl_->byLayer[static_cast<std::size_t>(l)].size();
    btTransform fromT, toT;
    fromT.setIdentity();
    fromT.setOrigin(from);
    toT.setIdentity();
    toT.setOrigin(to);
    if (few <= kDirectRayMost) {
        // The few volumes on the mask's layers, each tested as the trees would test it.
        for (int l = 0; l < 32; ++l) {
            if (!(treeMask & (1u << l))) continue;
            for (int32_t slot : impl_->byLayer[static_cast<std::size_t>(l)]) {
                ColliderEntry& e = *impl_->entries[static_cast<std::size_t>(slot)];
                if (!e.poseKnown || !cb.needsCollision(e.obj.getBroadphaseHandle())) continue;
                btCollisionWorld::rayTestSingle(fromT, toT, &e.obj, e.obj.getCollisionShape(),
                                                e.obj.getWorldTransform(), cb);
            }
        }
    } else {
        impl_->rayTest(from, to, cb);
    }
    if (mask & impl_->crowdLayers) {
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        impl_->queryCrowd(lo, hi, [&](ColliderEntry& e) {
            if (!cb.needsCollision(e.obj.getBroadphaseHandle())) return;
            btCollisionWorld::rayTestSingle(fromT, toT, &e.obj, e.obj.getCollisionShape(),
                                            e.obj.getWorldTransform(), cb);
        });
    }
    if (!cb.hasHit()) return std::nullopt;
    const ColliderEntry* e = impl_->entryOf(cb.m_collisionObject);
    if (!e) return std::nullopt;
    RayHit hit;
    hit.collider = e->collider;
    hit.object = &e->collider->object();
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld);
    hit.distance = cb.m_closestHitFraction * length;
    return hit;
}

int PhysicsWorld::overlapSphere(const Vec3& center, float radius, uint32_t mask,
                                std::vector<SceneObject*>& out) {
    if (!(radius > 0.f) || !std::isfinite(radius)) return 0;
    Impl& m = *impl_;
    m.probeShape.setUnscaledRadius(radius);
    btTransform t;
    t.setIdentity();
    t.setOrigin(bt(center));
    m.probe.setWorldTransform(t);
    const std::size_t before = out.size();
    MaskedOverlap cb(m, mask, out);
    m.world.contactTest(&m.probe, cb);
    if (mask & m.crowdLayers) {
        const btVector3 c = bt(center), r(radius, radius, radius);
        m.queryCrowd(c - r, c + r, [&](ColliderEntry& e) {
            if (!(layerBit(e.layer) & mask)) return;
            Swept se;
            const bool touch = Impl::sweptOf(e, se)
                                   ? segmentDistance(c, c, se.a, se.b) <= radius + se.r + kTouchSlop
                                   : libraryTouch(m.world, m.probe, e.obj);
            if (!touch) return;
            SceneObject* obj = &e.collider->object();
            if (std::find(out.begin() + static_cast<std::ptrdiff_t>(before), out.end(), obj) == out.end())
                out.push_back(obj);
        });
    }
    return static_cast<int>(out.size() - before);
}

void PhysicsWorld::step(float dt) {
    moveBodies(dt);
    followObjects();
    findContacts();
    collectEvents();
    handOutEvents();
}

void PhysicsWorld::moveBodies(float dt) {
    // Velocity from gravity, then position from velocity.
    for (RigidBody* b : bodies_) {
        if (b->kinematic_) continue;
        if (b->useGravity_) b->velocity_ += gravity_ * dt;
        Transform& t = b->transform();
        t.setPosition(t.position() + b->velocity_ * dt);
    }
}

void PhysicsWorld::followObjects() {
    // Volumes follow their objects (layers and poses); the crowd grid is filed on the way, and
    // the other volumes whose layers meet a crowd layer are listed to look in it.
    Impl& m = *impl_;
    m.startCrowdGrid();
    m.seekers.clear();
    if (m.seekers.capacity() < m.active.size()) m.seekers.reserve(2 * m.active.size());
    const std::size_t count = m.active.size();
    for (std::size_t k = 0; k < count; ++k) {
        // Entries and their objects lie all over the heap: ask for those of the volumes a few
        // places further on while this one is worked on (the first cache line of an object
        // holds its layer and its transform's pose).
        if (k + 8 < count) {
            const char* ahead =
                reinterpret_cast<const char*>(m.entries[static_cast<std::size_t>(m.active[k + 8])].get());
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        if (k + 4 < count) {
            const char* ahead =
                reinterpret_cast<const char*>(m.entries[static_cast<std::size_t>(m.active[k + 4])]->object);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 56);
        }
        const int32_t slot = m.active[k];
        ColliderEntry& e = *m.entries[static_cast<std::size_t>(slot)];
        if (const int layer = e.object->layer(); layer != e.layer) {
            m.unlistLayer(e);
            e.layer = layer;
            m.listLayer(e, slot);
            m.refile(e, slot, layerMask(layer));
        }
        m.follow(e);
        if (e.crowd)
            m.fileCrowd(e, slot);
        else if (layerMask(e.layer) & m.crowdLayers)
            m.seekers.push_back(slot);
    }
    m.finishCrowdGrid();
    // Parked volumes are told too: one that the broadphase files as fixed costs tree nodes from
    // the heap when it comes back (a pooled bullet or gem does so all the time).
    for (int32_t slot : m.parked) m.touchBounds(*m.entries[static_cast<std::size_t>(slot)]);
}

namespace {

// The pair of a and b under the key of their serials, the smaller first.
template <typename Contact>
Contact contactOf(const ColliderEntry* a, const ColliderEntry* b) {
    if (a->serial > b->serial) std::swap(a, b);
    return Contact{(uint64_t{a->serial} << 32) | b->serial, a->obj.getUserIndex(), b->obj.getUserIndex()};
}

}  // namespace

void PhysicsWorld::findContacts() {
    // The touching pairs of this step into current_, sorted by key.
    Impl& m = *impl_;
    m.world.computeOverlappingPairs();
    m.dispatcher.dispatchAllCollisionPairs(m.broadphase.getOverlappingPairCache(), m.world.getDispatchInfo(),
                                           &m.dispatcher);
    current_.clear();
    const int manifolds = m.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* mf = m.dispatcher.getManifoldByIndexInternal(i);
        bool touching = false;
        for (int p = 0; p < mf->getNumContacts() && !touching; ++p)
            touching = mf->getContactPoint(p).getDistance() <= kTouchSlop;
        if (!touching) continue;
        const ColliderEntry* a = m.entryOf(mf->getBody0());
        const ColliderEntry* b = m.entryOf(mf->getBody1());
        if (!a || !b || a->serial == 0 || b->serial == 0) continue;
        // An object never touches its own tree (a pick-up sphere under the character).
        const Transform& ta = a->collider->transform();
        const Transform& tb = b->collider->transform();
        if (&ta == &tb || ta.isChildOf(tb) || tb.isChildOf(ta)) continue;
        current_.push_back(contactOf<Contact>(a, b));
    }
    // Pairs with crowd volumes: each volume listed to seek looks in the grid round itself. No
    // pair of two crowd volumes is ever formed.
    if (m.crowdLayers != 0) {
        for (int32_t slot : m.seekers) {
            ColliderEntry& e = *m.entries[static_cast<std::size_t>(slot)];
            btVector3 lo, hi;
            e.shape->getAabb(e.obj.getWorldTransform(), lo, hi);
            const btVector3 slop(kTouchSlop, kTouchSlop, kTouchSlop);
            m.queryCrowd(lo - slop, hi + slop, [&](ColliderEntry& c) {
                if (!((matrix_[e.layer] >> c.layer) & 1u)) return;
                const Transform& te = e.collider->transform();
                const Transform& tc = c.collider->transform();
                if (te.isChildOf(tc) || tc.isChildOf(te)) return;
                if (!m.touching(e, c)) return;
                current_.push_back(contactOf<Contact>(&e, &c));
            });
        }
    }
    std::sort(current_.begin(), current_.end());
}

void PhysicsWorld::collectEvents() {
    // Enter for new pairs, stay for kept ones, exit for pairs that parted; the pairs of this
    // step become the touching ones.
    events_.clear();
    std::size_t i = 0, j = 0;
    while (i < contacts_.size() || j < current_.size()) {
        if (j == current_.size() || (i < contacts_.size() && contacts_[i].key < current_[j].key)) {
            events_.push_back({contacts_[i++], ContactKind::Exit});
        } else if (i == contacts_.size() || current_[j].key < contacts_[i].key) {
            events_.push_back({current_[j++], ContactKind::Enter});
        } else {
            events_.push_back({current_[j++], ContactKind::Stay});
            ++i;
        }
    }
    contacts_.swap(current_);
}

void PhysicsWorld::handOutEvents() {
    // Each event goes to both sides, in key order. Handlers may switch volumes off or deactivate
    // objects: a pair with a side gone gets no further event and is no longer touching.
    Impl& m = *impl_;
    auto bothLive = [&m](const Contact& c) {
        return m.live(c.slotA, static_cast<uint32_t>(c.key >> 32)) &&
               m.live(c.slotB, static_cast<uint32_t>(c.key & 0xffffffffu));
    };
    for (const ContactEvent& ev : events_) {
        const Contact& c = ev.contact;
        for (int side = 0; side < 2; ++side) {
            if (!bothLive(c)) break;
            SceneObject& self =
                m.entries[static_cast<std::size_t>(side == 0 ? c.slotA : c.slotB)]->collider->object();
            SceneObject& other =
                m.entries[static_cast<std::size_t>(side == 0 ? c.slotB : c.slotA)]->collider->object();
            if (ev.kind == ContactKind::Enter)
                self.sendTriggerEnter(other);
            else if (ev.kind == ContactKind::Stay)
                self.sendTriggerStay(other);
            else
                self.sendTriggerExit(other);
        }
    }
    std::erase_if(contacts_, [&](const Contact& c) { return !bothLive(c); });
}

PhysicsWorld::VolumePlace PhysicsWorld::crowdPlace(const ShapeDef& def, const Vec3& pos, const Quat& rot,
                                                   float scale) {
    const auto shape = makeShape(def);
    shape->setLocalScaling(btVector3(scale, scale, scale));
    const bool aboutUp = turnedAboutUp(rot);
    const btVector3 centre = bt(centreOf(def.center, pos, rot, scale, aboutUp));
    btVector3 lo, hi;
    boundsOf(*shape, sizeOf(*shape), centre, rot, aboutUp, lo, hi);
    return {fromBt(centre), fromBt(lo), fromBt(hi)};
}

PhysicsWorld::VolumePlace PhysicsWorld::libraryPlace(const ShapeDef& def, const Vec3& pos, const Quat& rot,
                                                     float scale) {
    const auto shape = makeShape(def);
    shape->setLocalScaling(btVector3(scale, scale, scale));
    const btTransform t(btQuaternion(rot.x, rot.y, rot.z, rot.w), bt(pos + rot * (def.center * scale)));
    btVector3 lo, hi;
    shape->getAabb(t, lo, hi);
    return {fromBt(t.getOrigin()), fromBt(lo), fromBt(hi)};
}

// ---- the public face ---------------------------------------------------------------------

ShapeDef ShapeDef::sphere(float radius, Vec3 center) {
    ShapeDef d;
    d.kind = ShapeKind::Sphere;
    d.radius = radius;
    d.center = center;
    return d;
}

ShapeDef ShapeDef::capsule(float radius, float height, Vec3 center) {
    ShapeDef d;
    d.kind = ShapeKind::Capsule;
    d.radius = radius;
    d.height = height;
    d.center = center;
    return d;
}

ShapeDef ShapeDef::box(Vec3 halfExtents, Vec3 center) {
    ShapeDef d;
    d.kind = ShapeKind::Box;
    d.halfExtents = halfExtents;
    d.center = center;
    return d;
}

Collider::Collider(const ShapeDef& def) : def_(def) {}
Collider::~Collider() {
    if (PhysicsWorld* world = PhysicsWorld::existing()) world->release(*this);
}
void Collider::onActivated() {
    PhysicsWorld::instance().enable(*this);
}
void Collider::onDeactivated() {
    if (PhysicsWorld* world = PhysicsWorld::existing()) world->disable(*this);
}
void Collider::onDestroyed() {
    if (PhysicsWorld* world = PhysicsWorld::existing()) world->release(*this);
}

void Collider::setShape(const ShapeDef& def) {
    def_ = def;
    PhysicsWorld::instance().reshape(*this);
}

void Collider::setRadius(float radius) {
    def_.radius = radius;
    PhysicsWorld::instance().reshape(*this);
}

RigidBody::~RigidBody() {
    if (PhysicsWorld* world = PhysicsWorld::existing()) world->removeBody(*this);
}
void RigidBody::onActivated() {
    PhysicsWorld::instance().addBody(*this);
}
void RigidBody::onDeactivated() {
    if (PhysicsWorld* world = PhysicsWorld::existing()) world->removeBody(*this);
}

void Physics::install() {
    PhysicsWorld::instance();
    Engine::addSystem(Phase::Physics, "physics",
                      [] { PhysicsWorld::instance().step(GameTime::fixedDeltaTime()); });
}

void Physics::setCrowdLayers(uint32_t mask) {
    PhysicsWorld::instance().setCrowdLayers(mask);
}

void Physics::setLayerCollision(int a, int b, bool collide) {
    PhysicsWorld::instance().setLayerCollision(a, b, collide);
}
bool Physics::layersCollide(int a, int b) {
    return PhysicsWorld::instance().layersCollide(a, b);
}
void Physics::setAllLayersCollide() {
    PhysicsWorld::instance().setAllLayersCollide();
}
Vec3 Physics::gravity() {
    return PhysicsWorld::instance().gravity();
}
void Physics::setGravity(const Vec3& g) {
    PhysicsWorld::instance().setGravity(g);
}

std::optional<RayHit> Physics::raycast(const Vec3& origin, const Vec3& direction, float length,
                                       uint32_t mask) {
    return PhysicsWorld::instance().raycast(origin, direction, length, mask);
}

int Physics::overlapSphere(const Vec3& center, float radius, uint32_t mask, std::vector<SceneObject*>& out) {
    return PhysicsWorld::instance().overlapSphere(center, radius, mask, out);
}

std::vector<SceneObject*> Physics::overlapSphere(const Vec3& center, float radius, uint32_t mask) {
    std::vector<SceneObject*> out;
    PhysicsWorld::instance().overlapSphere(center, radius, mask, out);
    return out;
}

void Physics::step(float dt) {
    PhysicsWorld::instance().step(dt);
}
int Physics::colliderCount() {
    return PhysicsWorld::instance().colliderCount();
}
int Physics::contactCount() {
    return PhysicsWorld::instance().contactCount();
}

}  // namespace platform
