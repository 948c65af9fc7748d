#include "app/bot/BotDodge.h"

#include <algorithm>
#include <string_view>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace app {
using namespace platform;

namespace {

// What the warnings are called on screen: the landing circle, a bomber's fuse, a charger's lane.
constexpr std::string_view kLandingCircle = "CircleNotice";
constexpr std::string_view kFuseCircle = "AttackNotice";
constexpr std::string_view kDashLane = "DashLane";
// A miner throws its discs at whoever comes within 6 units in front of it; a player learns its
// look and keeps out of that reach.
constexpr std::string_view kMiner = "Enemy7";
constexpr std::string_view kMinerBoss = "Enemy107";
constexpr float kMinerReach = 6.f;

constexpr float kHeroRadius = 0.5f;
constexpr float kCircleMargin = 0.8f;
constexpr float kLaneMargin = 1.4f;     // the charger's own width and the hero's
constexpr float kShotReach = 1.6f;      // a shell's burst and the hero's width
constexpr float kShotLookAhead = 1.2f;  // seconds of a shot's path a player reads
constexpr float kMaxJump = 4.f;         // farther than this between looks is a different shot

Vec2 flat(const Vec3& v) {
    return {v.x, v.z};
}

Vec2 normalizedOr(Vec2 v, Vec2 fallback) {
    const float len = glm::length(v);
    return len > 1e-4f ? v / len : fallback;
}

// Scratch room for the meshes of one object (the bot looks a few times a second).
std::vector<MeshRenderer*> meshes;

// The widest flat disc drawn under o: its radius in world units.
float discRadius(SceneObject& o) {
    float r = 0.f;
    meshes.clear();
    o.getComponentsInChildren<MeshRenderer>(meshes);
    for (MeshRenderer* m : meshes) {
        if (m->shape != Shape::Cylinder || !m->object().activeInHierarchy()) continue;
        const Vec3 s = m->transform().lossyScale();
        r = std::max(r, 0.5f * std::abs(m->scale.x * s.x));
    }
    return r;
}

}  // namespace

Vec2 dodgeSteering(Vec2 hero, const Hazards& hazards) {
    Vec2 push{0.f};
    for (const GroundCircle& c : hazards.circles) {
        const Vec2 out = hero - c.centre;
        const float d = glm::length(out);
        const float edge = c.radius + kCircleMargin;
        if (d >= edge) continue;
        // Straight out, harder the deeper in; from the very middle any way will do.
        push += normalizedOr(out, Vec2{1.f, 0.f}) * (1.f + (edge - d) / edge);
    }
    for (const GroundLane& l : hazards.lanes) {
        const Vec2 rel = hero - l.start;
        const float along = glm::dot(rel, l.dir);
        if (along < -kLaneMargin || along > l.length + kLaneMargin) continue;
        const Vec2 side{-l.dir.y, l.dir.x};
        const float across = glm::dot(rel, side);
        const float edge = l.halfWidth + kLaneMargin;
        if (std::abs(across) >= edge) continue;
        // Sideways off the lane, to the side the hero is already on.
        push += side * (across >= 0.f ? 1.f : -1.f) * (1.f + (edge - std::abs(across)) / edge);
    }
    for (const Shot& s : hazards.shots) {
        const Vec2 p = hero - flat(s.pos);
        const Vec2 v = flat(s.velocity);
        const float v2 = glm::dot(v, v);
        // The nearest the shot comes within the next moment, if it keeps its course.
        const float t = v2 > 1e-4f ? std::clamp(glm::dot(p, v) / v2, 0.f, kShotLookAhead) : 0.f;
        if (v2 > 1e-4f && t <= 0.f && glm::length(p) > kShotReach) continue;  // going away
        const Vec2 miss = p - v * t;
        const float d = glm::length(miss);
        if (d >= kShotReach + kHeroRadius) continue;
        const Vec2 fallback = v2 > 1e-4f ? normalizedOr(Vec2{-v.y, v.x}, Vec2{1.f, 0.f}) : Vec2{1.f, 0.f};
        push += normalizedOr(miss, fallback) * (1.f + (kShotReach + kHeroRadius - d) / kShotReach);
    }
    const float len = glm::length(push);
    return len > 2.f ? push * (2.f / len) : push;
}

Vec2 withDodge(Vec2 want, Vec2 dodge) {
    if (glm::length(dodge) < 1e-4f) return want;
    const Vec2 dir = dodge + want * 0.35f;
    const float len = glm::length(dir);
    return len > 1e-4f ? dir / len : want;
}

void HazardWatch::look(const Vec3& hero, float radius, float seconds) {
    static const int bulletLayer = Layers::nameToLayer("EnemyBullet");
    static const int enemyLayer = Layers::nameToLayer("Enemy");
    hazards_.circles.clear();
    hazards_.lanes.clear();
    hazards_.shots.clear();
    now_.clear();
    const float r2 = radius * radius;
    World::instance().forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        const Vec3 pos = o.transform().position();
        if (sqrMagnitude(pos - hero) > r2) return;
        const std::string_view name = o.name();
        if (name == kLandingCircle || name == kFuseCircle) {
            if (const float r = discRadius(o); r > 0.f) hazards_.circles.push_back({flat(pos), r});
            return;
        }
        if (name == kDashLane) {
            const Vec3 f = o.transform().forward();
            GroundLane lane;
            lane.start = flat(pos);
            lane.dir = normalizedOr(flat(f), Vec2{0.f, 1.f});
            lane.length = o.transform().lossyScale().z;
            // As wide as the strip drawn on the ground.
            float wide = 0.f;
            meshes.clear();
            o.getComponentsInChildren<MeshRenderer>(meshes);
            for (MeshRenderer* m : meshes)
                wide = std::max(wide, 0.5f * m->scale.x * o.transform().lossyScale().x);
            lane.halfWidth = wide > 0.f ? wide : 0.6f;
            hazards_.lanes.push_back(lane);
            return;
        }
        if (o.layer() == enemyLayer && (name == kMiner || name == kMinerBoss)) {
            hazards_.circles.push_back({flat(pos), kMinerReach});
            return;
        }
        if (o.layer() != bulletLayer) return;
        if (Transform* p = o.transform().parent(); p && p->object().layer() == bulletLayer) return;
        Shot shot{pos, Vec3{0.f}};
        if (auto it = last_.find(&o); it != last_.end()) {
            const float dt = seconds - it->second.at;
            const Vec3 moved = pos - it->second.pos;
            if (dt > 1e-4f && glm::length(moved) < kMaxJump) shot.velocity = moved / dt;
        }
        now_[&o] = Seen{pos, seconds};
        hazards_.shots.push_back(shot);
    });
    std::swap(last_, now_);
}

}  // namespace app
