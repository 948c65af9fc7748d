// N agents chase a target that circles the origin over a 240 x 240 mesh with obstacles; each
// carries a capsule trigger on "Enemy". 200 bullets fly by velocity with trigger contacts
// against them, and 100 rays are cast per physics step. Prints one line per N:
//   nav_physics N=1000 median_ms=... p99_ms=... allocs_per_frame=... overlap=...
// (wall time of whole 1/60 s engine frames after a warm-up; allocations counted from operator
// new and from the physics library's own allocator; overlap: the mean number of other agents
// within 0.8 units of an agent at the end), then a detail line.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "FrameTimes.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

using namespace platform;

namespace {

// The benchmark's layers: a hero, a crowd of enemies and the hero's bullets, which meet as in
// the game (enemies never pair with each other; bullets skip the hero and each other).
namespace PhysicsLayers {
constexpr int kPlayer = 8;
constexpr int kEnemy = 9;
constexpr int kPlayerBullet = 13;

void defineStandard() {
    Layers::define(kPlayer, "Player");
    Layers::define(kEnemy, "Enemy");
    Layers::define(kPlayerBullet, "PlayerBullet");
    Physics::setAllLayersCollide();
    Physics::setLayerCollision(kEnemy, kEnemy, false);
    Physics::setCrowdLayers(1u << kEnemy);
    Physics::setLayerCollision(kPlayerBullet, kPlayerBullet, false);
    Physics::setLayerCollision(kPlayerBullet, kPlayer, false);
}
}  // namespace PhysicsLayers

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct Scene {
    SceneObject* target = nullptr;
    std::vector<NavAgent*> agents;
    long hits = 0;
    long rayHits = 0;
};
Scene* gScene = nullptr;

// Moves the target on a circle of 20 units, a turn every 40 s.
class Circler : public Component {
protected:
    void onFrame() override {
        const float a = GameTime::time() * 2.f * 3.14159265f / 40.f;
        transform().setPosition({20.f * std::cos(a), 0.f, 20.f * std::sin(a)});
    }
};

// Refreshes its agent's destination at most every 0.1 s, like a chasing enemy.
class Chaser : public Component {
public:
    explicit Chaser(float phase) : next_(phase) {}

protected:
    void onFrame() override {
        if (GameTime::time() <= next_) return;
        next_ = GameTime::time() + 0.1f;
        agent_->setDestination(gScene->target->transform().position());
    }
    void onStart() override { agent_ = object().getComponent<NavAgent>(); }

private:
    float next_;
    NavAgent* agent_ = nullptr;
};

// A bullet: flies 1.2 s from the target outward, counts the enemies it touches, then is
// recycled (deactivated and fired again), as the object pool does.
class Bullet : public Component {
public:
    void fire() {
        const float a = Random::range(0.f, 6.2831853f);
        transform().setPosition(gScene->target->transform().position() + Vec3{0.f, 1.f, 0.f});
        object().getComponent<RigidBody>()->setVelocity({10.f * std::cos(a), 0.f, 10.f * std::sin(a)});
        until_ = GameTime::time() + Random::range(0.2f, 1.2f);
    }

protected:
    void onFixedStep() override {
        if (GameTime::time() < until_) return;
        object().setActive(false);
        object().setActive(true);
        fire();
    }
    void onTriggerEnter(SceneObject& other) override {
        if (other.layer() == PhysicsLayers::kEnemy) ++gScene->hits;
    }

private:
    float until_ = 0.f;
};

// 100 rays per physics step from enemies toward the target, on the player's layer only.
class RayCaster : public Component {
protected:
    void onFixedStep() override {
        const auto& agents = gScene->agents;
        const Vec3 t = gScene->target->transform().position();
        for (int i = 0; i < 100; ++i) {
            cursor_ = (cursor_ + 7) % agents.size();
            const Vec3 from = agents[cursor_]->transform().position() + Vec3{0.f, 0.8f, 0.f};
            if (Physics::raycast(from, t + Vec3{0.f, 0.8f, 0.f} - from, 5.f, 1u << PhysicsLayers::kPlayer))
                ++gScene->rayHits;
        }
    }

private:
    std::size_t cursor_ = 0;
};

// The mean number of other agents within range of an agent (ground distance).
double meanNeighbours(const std::vector<NavAgent*>& agents, float range) {
    std::vector<Vec2> at;
    at.reserve(agents.size());
    for (const NavAgent* a : agents) at.push_back({a->transform().position().x, a->transform().position().z});
    std::sort(at.begin(), at.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    long pairs = 0;
    for (std::size_t i = 0; i < at.size(); ++i)
        for (std::size_t j = i + 1; j < at.size() && at[j].x - at[i].x < range; ++j)
            if (glm::length(at[j] - at[i]) < range) ++pairs;
    return agents.empty() ? 0.0 : 2.0 * static_cast<double>(pairs) / static_cast<double>(agents.size());
}

struct Result {
    double median = 0, p99 = 0, allocs = 0, libAllocs = 0, bulletAllocs = 0, navMs = 0, physMs = 0;
    long hits = 0, rayHits = 0;
};

double gNavMs = 0, gPhysMs = 0;

Result run(int n, int warmup, int measured) {
    Engine::reset();
    Random::seed(1234);
    PhysicsLayers::defineStandard();
    Physics::install();
    NavMesh::install();
    // Timed wrappers replace the systems under the same names.
    Engine::addSystem(Phase::Physics, "physics", [] {
        const double t0 = nowMs();
        Physics::step(GameTime::fixedDeltaTime());
        gPhysMs += nowMs() - t0;
    });
    Engine::addSystem(Phase::Navigation, "navigation", [] {
        const double t0 = nowMs();
        NavMesh::update(GameTime::deltaTime());
        gNavMs += nowMs() - t0;
    });

    Scene scene;
    gScene = &scene;
    // Obstacles: 80 rocks and trees, none on the target's circle.
    for (int i = 0; i < 80; ++i) {
        Vec3 p;
        do {
            p = {Random::range(-110.f, 110.f), 0.f, Random::range(-110.f, 110.f)};
        } while (std::abs(glm::length(Vec2{p.x, p.z}) - 20.f) < 4.f);
        SceneObject& o = SceneObject::create("rock");
        o.transform().setPosition(p);
        o.transform().setEulerAngles({0.f, Random::range(0.f, 90.f), 0.f});
        NavObstacleShape shape;
        shape.cylinder = i % 2 == 0;
        shape.radius = Random::range(0.8f, 2.5f);
        shape.halfExtents = {Random::range(0.8f, 3.f), 2.f, Random::range(0.8f, 3.f)};
        o.addComponent<NavObstacle>(shape);
    }
    NavMesh::growBox(240.f, 240.f);
    const double b0 = nowMs();
    NavMesh::buildAllPending();
    const double buildAll = nowMs() - b0;

    SceneObject& target = SceneObject::create("player");
    target.setLayer(PhysicsLayers::kPlayer);
    target.addComponent<Collider>(ShapeDef::capsule(0.5f, 2.f, {0.f, 1.f, 0.f}));
    target.addComponent<Circler>();
    target.addComponent<RayCaster>();
    scene.target = &target;

    NavAgentSettings as;
    as.radius = 0.4f;
    as.speed = 3.5f;
    for (int i = 0; i < n; ++i) {
        SceneObject& e = SceneObject::create("enemy");
        e.setLayer(PhysicsLayers::kEnemy);
        const float a = Random::range(0.f, 6.2831853f), r = Random::range(15.f, 100.f);
        e.transform().setPosition({r * std::cos(a), 0.f, r * std::sin(a)});
        e.addComponent<Collider>(ShapeDef::capsule(0.4f, 1.8f, {0.f, 0.9f, 0.f}));
        auto& agent = e.addComponent<NavAgent>(as);
        e.addComponent<Chaser>(Random::range(0.f, 0.1f));
        scene.agents.push_back(&agent);
    }
    for (int i = 0; i < 200; ++i) {
        SceneObject& b = SceneObject::create("bullet");
        b.setLayer(PhysicsLayers::kPlayerBullet);
        b.addComponent<Collider>(ShapeDef::sphere(0.15f));
        b.addComponent<RigidBody>();
        b.addComponent<Bullet>().fire();
    }

    for (int i = 0; i < warmup; ++i) Engine::runFrame(1.f / 60.f);

    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(measured));
    gNavMs = gPhysMs = 0;
    scene.hits = scene.rayHits = 0;
    const uint64_t all0 = bench::allocationCount(), lib0 = bench::libraryAllocationCount(),
                   bt0 = bench::bulletAllocationCount();
    for (int i = 0; i < measured; ++i) {
        const double t0 = nowMs();
        Engine::runFrame(1.f / 60.f);
        times.push_back(nowMs() - t0);
    }
    Result r;
    r.allocs = static_cast<double>(bench::allocationCount() - all0) / measured;
    r.libAllocs = static_cast<double>(bench::libraryAllocationCount() - lib0) / measured;
    r.bulletAllocs = static_cast<double>(bench::bulletAllocationCount() - bt0) / measured;
    const bench::FrameTimes summary = bench::summarize(times);
    r.median = summary.median;
    r.p99 = summary.p99;
    r.navMs = gNavMs / measured;
    r.physMs = gPhysMs / measured;
    r.hits = scene.hits;
    r.rayHits = scene.rayHits;
    const NavBuildStats& bs = NavMesh::buildStats();
    std::printf("nav_physics N=%d median_ms=%.3f p99_ms=%.3f allocs_per_frame=%.3f overlap=%.2f\n", n,
                r.median, r.p99, r.allocs, meanNeighbours(scene.agents, 0.8f));
    std::printf(
        "# N=%d allocs_total=%.0f nav_ms=%.3f physics_ms=%.3f lib_allocs_per_frame=%.2f "
        "of_which_collision=%.2f "
        "bullet_hits=%ld ray_hits=%ld "
        "agents_on_grid=%d flow_fields=%d tiles=%d tile_build_ms_avg=%.3f tile_build_ms_max=%.3f "
        "build_all_ms=%.1f\n",
        n, r.allocs * measured, r.navMs, r.physMs, r.libAllocs, r.bulletAllocs, r.hits, r.rayHits,
        NavMesh::agentCount(), NavMesh::readyFlowFieldCount(), NavMesh::tileCount(),
        bs.totalMs / std::max(1, bs.tilesBuilt), bs.maxMs, buildAll);
    std::fflush(stdout);
    gScene = nullptr;
    Engine::reset();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    bench::hookLibraryAllocators();
    Log::setConsoleLevel(LogLevel::Warn);

    std::vector<int> counts;
    int warmup = 180, measured = 600;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            measured = std::max(10, std::atoi(argv[++i]));
        } else if (a == "--warmup" && i + 1 < argc) {
            warmup = std::max(0, std::atoi(argv[++i]));
        } else {
            const int n = std::atoi(a.c_str());
            if (n <= 0) {
                std::fprintf(stderr, "usage: bench_nav_physics [N ...] [--frames F] [--warmup W]; N >= 1\n");
                return 2;
            }
            counts.push_back(n);
        }
    }
    if (counts.empty()) counts = {250, 1000, 2000, 4000, 10000, 16000};
    for (int n : counts) run(n, warmup, measured);
    return 0;
}
