#include "content/enemies/EnemiesContent.h"
#include "content/Build.h"
#include "content/GameLayers.h"
#include "content/Palette.h"
#include "content/enemies/MultiPhaseContent.h"
#include "content/enemies/ShooterContent.h"
#include "enemies/EliteMark.h"

#include <fmt/format.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Consts.h"
#include "enemies/EnemyAnimCtl.h"
#include "enemies/EnemyEffects.h"
#include "enemies/EnemyKinds.h"
#include "enemies/HitFlash.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/log/Assert.h"
#include "platform/log/Log.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"

namespace content {

using platform::MeshRenderer;
using platform::SceneObject;
using platform::Shape;
using platform::Transform;
using platform::Vec3;
using platform::Vec4;

namespace {

constexpr int kKinds = 10;
constexpr float kBossScale = 1.7f;
using content::Palette::kDark;
using content::Palette::kGold;
constexpr Vec4 kEyeWhite{1.f, 1.f, 0.95f, 1.f};

// How a kind looks and how its attack clip is timed.
struct KindLook {
    const char* name;
    Vec4 color;       // main tint, the same hue as the kind's death burst
    Vec4 accent;      // second colour for the kind's marks
    float height;     // body height in units
    float width;      // body width
    float attackLen;  // seconds of the attack clip
    float hitAt;      // the damage moment within it
};

// Index 0 is kind 1.
constexpr std::array<KindLook, kKinds> kLooks{{
    {"Grunt", {0.22f, 0.5f, 0.16f, 1.f}, {0.5f, 0.32f, 0.16f, 1.f}, 1.5f, 0.8f, 0.8f, 0.4f},
    // The bomber's attack clip is its fuse: it explodes at the clip's end.
    {"Bomber", {1.f, 0.55f, 0.1f, 1.f}, {0.25f, 0.2f, 0.2f, 1.f}, 1.2f, 1.f, 1.f, 0.5f},
    {"Thief", {0.6f, 0.3f, 0.8f, 1.f}, {0.15f, 0.1f, 0.2f, 1.f}, 1.6f, 0.6f, 0.8f, 0.4f},
    {"Brute", {0.6f, 0.4f, 0.2f, 1.f}, {0.35f, 0.22f, 0.1f, 1.f}, 1.8f, 1.2f, 1.f, 0.55f},
    {"Ninja", {0.2f, 0.3f, 0.75f, 1.f}, {0.9f, 0.2f, 0.2f, 1.f}, 1.6f, 0.6f, 0.7f, 0.3f},
    {"Elephant", {0.6f, 0.6f, 0.66f, 1.f}, {0.95f, 0.75f, 0.8f, 1.f}, 1.7f, 1.4f, 0.9f, 0.5f},
    {"Miner", {0.9f, 0.78f, 0.2f, 1.f}, {0.4f, 0.3f, 0.2f, 1.f}, 1.5f, 0.9f, 0.9f, 0.45f},
    {"Warrior", {0.8f, 0.2f, 0.2f, 1.f}, {0.75f, 0.75f, 0.8f, 1.f}, 1.8f, 0.9f, 0.8f, 0.4f},
    {"Charger", {0.2f, 0.75f, 0.85f, 1.f}, {0.95f, 0.95f, 0.85f, 1.f}, 1.3f, 1.2f, 0.8f, 0.4f},
    {"Jumper", {0.9f, 0.4f, 0.7f, 1.f}, {0.4f, 0.9f, 0.4f, 1.f}, 1.2f, 1.f, 0.8f, 0.4f},
}};

// The state machine of every enemy model: the integer "State" holds an EnemyStates number and
// each state has its clip. Events: the attack clips raise attackMakeDamage at the hit moment
// and attackAnimEnd at their end, the wind-up raises preAttackEnd at its end.
std::shared_ptr<const platform::AnimatorController> enemyAnimator(const KindLook& look) {
    using platform::AnimClip;
    using platform::AnimCondition;
    using platform::AnimEvent;
    using platform::AnimTransition;
    using platform::Pose;
    auto c = std::make_shared<platform::AnimatorController>();
    c->params = {platform::AnimParam{"State", platform::ParamType::Int, 0.f}};
    // Index = EnemyStates number.
    c->states = {
        AnimClip{"Move", 0.6f, true, Pose::Walk, 1.f, {}, {}},
        AnimClip{"Attack",
                 look.attackLen,
                 false,
                 Pose::Lunge,
                 1.f,
                 {},
                 {AnimEvent{look.hitAt, "attackMakeDamage"}, AnimEvent{look.attackLen, "attackAnimEnd"}}},
        AnimClip{"Die", 0.5f, false, Pose::Fall, 1.f, {}, {AnimEvent{0.5f, "dieAnimEnd"}}},
        AnimClip{"Pool", 1.f, true, Pose::Idle, 1.f, {}, {}},
        AnimClip{"Attack2",
                 1.2f,
                 false,
                 Pose::Spin,
                 1.f,
                 {},
                 {AnimEvent{0.3f, "attackMakeDamage"}, AnimEvent{1.2f, "attackAnimEnd"}}},
        AnimClip{"PreAttack", 0.6f, false, Pose::Squash, 1.f, {}, {AnimEvent{0.6f, "preAttackEnd"}}},
        AnimClip{"AfterAttack", 0.5f, false, Pose::Wobble, 1.f, {}, {AnimEvent{0.5f, "attackAnimEnd"}}},
    };
    for (int s = 0; s < static_cast<int>(c->states.size()); ++s) {
        c->transitions.push_back(
            AnimTransition{AnimTransition::kAnyState,
                           s,
                           {AnimCondition{"State", AnimCondition::Op::Equals, static_cast<float>(s)}}});
    }
    c->defaultState = 0;
    return c;
}

const std::shared_ptr<const platform::AnimatorController>& kindAnimator(int kind) {
    GAME_ASSERT(kind >= 1 && kind <= kKinds, "an enemy kind is 1 to 10");
    static const auto controllers = [] {
        std::array<std::shared_ptr<const platform::AnimatorController>, kKinds> all;
        for (int k = 0; k < kKinds; ++k)
            all[static_cast<std::size_t>(k)] = enemyAnimator(kLooks[static_cast<std::size_t>(k)]);
        return all;
    }();
    return controllers[static_cast<std::size_t>(kind - 1)];
}

// Two eyes on the front (+z), so the facing reads from above.
void eyes(SceneObject& model, float y, float z, float spread, float size) {
    for (float side : {-1.f, 1.f}) {
        mesh(model, Shape::Sphere, kEyeWhite, Vec3{size}, {side * spread, y, z});
        mesh(model, Shape::Sphere, kDark, Vec3{size * 0.5f}, {side * spread, y, z + size * 0.35f});
    }
}

// The body of each kind on the model object; parts that need their own turn get a child.
void buildLook(int kind, SceneObject& model) {
    GAME_ASSERT(kind >= 1 && kind <= kKinds, "an enemy kind is 1 to 10");
    const KindLook& k = kLooks[static_cast<std::size_t>(kind - 1)];
    const float h = k.height, w = k.width;
    switch (kind) {
        case 1: {  // grunt: a dark green goblin in a brown vest, two stubby horns
            mesh(model, Shape::Capsule, k.color, {w, h * 0.5f, w}, {0.f, h * 0.5f, 0.f});
            mesh(model, Shape::Cylinder, k.accent, {w * 1.04f, h * 0.3f, w * 1.04f}, {0.f, h * 0.38f, 0.f});
            eyes(model, h * 0.72f, w * 0.42f, 0.16f, 0.18f);
            for (float s : {-1.f, 1.f})
                mesh(model, Shape::Cone, k.accent, {0.15f, 0.3f, 0.15f}, {s * 0.22f, h, 0.f});
            break;
        }
        case 2: {  // bomber: a round bomb with a lit fuse
            mesh(model, Shape::Sphere, k.accent, Vec3{w}, {0.f, w * 0.5f, 0.f});
            mesh(model, Shape::Cylinder, k.color, {0.3f, 0.15f, 0.3f}, {0.f, w, 0.f});
            auto& spark =
                mesh(model, Shape::Sphere, {1.f, 0.9f, 0.3f, 1.f}, Vec3{0.18f}, {0.f, w + 0.2f, 0.f});
            spark.material.emissive = {1.f, 0.6f, 0.1f};
            eyes(model, w * 0.6f, w * 0.45f, 0.18f, 0.2f);
            mesh(model, Shape::Box, k.color, {w * 0.9f, 0.12f, w * 0.9f}, {0.f, w * 0.5f, 0.f});
            break;
        }
        case 3: {  // thief: slim, hooded, a dark mask band
            mesh(model, Shape::Capsule, k.color, {w, h * 0.5f, w}, {0.f, h * 0.5f, 0.f});
            mesh(model, Shape::Cone, k.accent, {w * 1.05f, 0.5f, w * 1.05f}, {0.f, h * 0.95f, 0.f});
            mesh(model, Shape::Box, kDark, {w * 0.95f, 0.12f, 0.2f}, {0.f, h * 0.72f, w * 0.4f});
            mesh(model, Shape::Sphere, {0.85f, 0.7f, 0.3f, 1.f}, Vec3{0.35f}, {-w * 0.55f, h * 0.35f, -0.1f});
            break;
        }
        case 4: {  // brute: a wide block with big fists and a small head
            mesh(model, Shape::Box, k.color, {w, h * 0.6f, w * 0.7f}, {0.f, h * 0.45f, 0.f});
            mesh(model, Shape::Sphere, k.color, Vec3{0.5f}, {0.f, h * 0.85f, 0.1f});
            eyes(model, h * 0.88f, 0.32f, 0.1f, 0.12f);
            for (float s : {-1.f, 1.f})
                mesh(model, Shape::Sphere, k.accent, Vec3{0.45f}, {s * w * 0.62f, h * 0.3f, 0.2f});
            break;
        }
        case 5: {  // ninja: slim, red headband, a blade on the back
            mesh(model, Shape::Capsule, k.color, {w, h * 0.5f, w}, {0.f, h * 0.5f, 0.f});
            mesh(model, Shape::Box, k.accent, {w * 1.02f, 0.1f, w * 1.02f}, {0.f, h * 0.8f, 0.f});
            mesh(model, Shape::Box, kEyeWhite, {w * 0.7f, 0.08f, 0.1f}, {0.f, h * 0.7f, w * 0.45f});
            SceneObject& blade = child(model, "Blade", {0.f, h * 0.55f, -w * 0.45f});
            blade.transform().setLocalEulerAngles({0.f, 0.f, 35.f});
            mesh(blade, Shape::Box, {0.85f, 0.85f, 0.9f, 1.f}, {0.08f, 1.1f, 0.04f});
            break;
        }
        case 6: {  // elephant: round grey body, floppy ears, a trunk reaching forward
            mesh(model, Shape::Sphere, k.color, {w, h * 0.75f, w * 1.1f}, {0.f, h * 0.45f, 0.f});
            for (float s : {-1.f, 1.f})
                mesh(model, Shape::Box, k.accent, {0.5f, 0.6f, 0.1f}, {s * w * 0.58f, h * 0.62f, 0.05f});
            eyes(model, h * 0.62f, w * 0.5f, 0.25f, 0.14f);
            SceneObject& trunk = child(model, "Trunk", {0.f, h * 0.4f, w * 0.6f});
            trunk.transform().setLocalEulerAngles({60.f, 0.f, 0.f});
            mesh(trunk, Shape::Cylinder, k.color, {0.2f, 0.6f, 0.2f});
            break;
        }
        case 7: {  // miner: helmet with a lamp, a pickaxe
            mesh(model, Shape::Capsule, k.accent, {w, h * 0.45f, w}, {0.f, h * 0.45f, 0.f});
            mesh(model, Shape::Sphere, k.color, {w * 1.05f, 0.45f, w * 1.05f}, {0.f, h * 0.85f, 0.f});
            auto& lamp =
                mesh(model, Shape::Sphere, {1.f, 1.f, 0.7f, 1.f}, Vec3{0.16f}, {0.f, h * 0.88f, w * 0.5f});
            lamp.material.emissive = {1.f, 0.9f, 0.5f};
            eyes(model, h * 0.66f, w * 0.45f, 0.15f, 0.14f);
            SceneObject& pick = child(model, "Pick", {w * 0.55f, h * 0.5f, 0.1f});
            pick.transform().setLocalEulerAngles({-30.f, 0.f, 0.f});
            mesh(pick, Shape::Box, {0.5f, 0.35f, 0.2f, 1.f}, {0.07f, 0.9f, 0.07f});
            mesh(pick, Shape::Box, {0.7f, 0.7f, 0.75f, 1.f}, {0.1f, 0.1f, 0.6f}, {0.f, 0.45f, 0.f});
            break;
        }
        case 8: {  // warrior: armoured, spiked helmet, a round shield
            mesh(model, Shape::Capsule, k.color, {w, h * 0.5f, w}, {0.f, h * 0.5f, 0.f});
            mesh(model, Shape::Sphere, k.accent, {w * 0.8f, 0.5f, w * 0.8f}, {0.f, h * 0.85f, 0.f});
            mesh(model, Shape::Cone, k.accent, {0.15f, 0.35f, 0.15f}, {0.f, h * 1.05f, 0.f});
            mesh(model, Shape::Box, kDark, {w * 0.5f, 0.08f, 0.1f}, {0.f, h * 0.8f, w * 0.38f});
            SceneObject& shield = child(model, "Shield", {-w * 0.55f, h * 0.5f, w * 0.3f});
            shield.transform().setLocalEulerAngles({0.f, -30.f, 90.f});
            mesh(shield, Shape::Cylinder, k.accent, {0.7f, 0.08f, 0.7f});
            break;
        }
        case 9: {  // charger: low and wide, a horn pointing forward
            mesh(model, Shape::Box, k.color, {w * 0.8f, h * 0.6f, w * 1.2f}, {0.f, h * 0.4f, 0.f});
            eyes(model, h * 0.55f, w * 0.62f, 0.25f, 0.14f);
            SceneObject& horn = child(model, "Horn", {0.f, h * 0.55f, w * 0.65f});
            horn.transform().setLocalEulerAngles({80.f, 0.f, 0.f});
            mesh(horn, Shape::Cone, k.accent, {0.35f, 0.8f, 0.35f}, {0.f, 0.35f, 0.f});
            for (float s : {-1.f, 1.f})
                mesh(model, Shape::Box, kDark, {0.2f, 0.25f, 0.25f}, {s * w * 0.3f, 0.12f, 0.35f});
            break;
        }
        case 10: {  // jumper: a squat frog with big legs and eyes on top
            mesh(model, Shape::Sphere, k.color, {w, h * 0.6f, w * 1.1f}, {0.f, h * 0.35f, 0.f});
            eyes(model, h * 0.7f, w * 0.25f, 0.25f, 0.26f);
            for (float s : {-1.f, 1.f})
                mesh(model, Shape::Sphere, k.accent, {0.35f, 0.3f, 0.6f}, {s * w * 0.5f, 0.15f, -0.1f});
            break;
        }
        default:
            break;
    }
    // A soft shadow keeps every kind readable on the ground.
    mesh(model, Shape::Cylinder, {0.f, 0.f, 0.f, 0.3f}, {w * 1.1f, 0.01f, w * 1.1f}, {0.f, 0.02f, 0.f});
}

// A boss wears a crown over its kind's look.
void crown(SceneObject& model, float height) {
    auto& band = mesh(model, Shape::Cylinder, kGold, {0.6f, 0.18f, 0.6f}, {0.f, height + 0.12f, 0.f});
    band.material.emissive = {0.4f, 0.3f, 0.05f};
    for (int i = 0; i < 5; ++i) {
        const float a = glm::radians(72.f * static_cast<float>(i));
        mesh(model, Shape::Cone, kGold, {0.14f, 0.25f, 0.14f},
             {0.24f * std::sin(a), height + 0.3f, 0.24f * std::cos(a)});
    }
}

// A boss reads as a boss at a glance: its kind's colours turned deeper and warmer with a faint
// glow (eyes and dark details keep theirs), a crown, and an aura at its feet: two glowing rings
// and embers rising round it. Only the look changes; its size and reach are its kind's times
// kBossScale as before.
constexpr Vec4 kBossHue{0.62f, 0.08f, 0.12f, 1.f};
constexpr Vec3 kBossGlow{0.9f, 0.25f, 0.1f};

void bossLook(SceneObject& root, SceneObject& model, float width) {
    std::vector<MeshRenderer*> parts;
    model.getComponentsInChildren<MeshRenderer>(parts, true);
    for (MeshRenderer* m : parts) {
        Vec4& c = m->material.color;
        if (c == kEyeWhite || c == kDark || c.w < 0.999f) continue;
        c = Vec4{Vec3{c} * 0.6f + Vec3{kBossHue} * 0.4f, c.w};
        m->material.emissive += Vec3{c} * 0.18f;
    }
    SceneObject& aura = child(root, "BossAura", {0.f, 0.04f, 0.f});
    const float r = width * kBossScale * 1.6f;
    auto& outer = mesh(aura, Shape::Cylinder, {1.f, 0.75f, 0.2f, 0.75f}, {r, 0.02f, r});
    outer.material.unlit = true;
    auto& inner = mesh(aura, Shape::Cylinder, {0.95f, 0.2f, 0.1f, 0.55f}, {r * 0.86f, 0.03f, r * 0.86f});
    inner.material.unlit = true;
    auto& embers = aura.addComponent<platform::ParticleEffect>();
    embers.loop = true;
    embers.rate = 14.f;
    embers.lifetime = {0.8f, 1.4f};
    embers.speed = {0.6f, 1.4f};
    embers.size = {0.18f, 0.34f};
    embers.endSize = 0.3f;
    embers.gravity = {0.f, 1.2f, 0.f};
    embers.shape = platform::EmitShape::Ring;
    embers.shapeRadius = r * 0.45f;
    embers.additive = true;
    embers.maxParticles = 40;
    embers.material.color = Vec4{kBossGlow, 1.f};
    embers.material.unlit = true;
}

// Kinds whose own behaviour comes later fight as the plain melee enemy; say so once per id.
void noteStandIn(int id, int kind) {
    static std::array<bool, 256> told{};
    if (id < 0 || id >= static_cast<int>(told.size()) || told[static_cast<std::size_t>(id)]) return;
    told[static_cast<std::size_t>(id)] = true;
    platform::logInfo("Enemy{}: the {} kind (Enemy{}) fights as the plain melee enemy for now", id,
                      kLooks[static_cast<std::size_t>(kind - 1)].name, kind);
}

game::EnemyBase& addBehaviour(int kind, int id, SceneObject& root) {
    if (game::EnemyBase* own = addShooterKind(kind, id, root)) return *own;
    switch (kind) {
        case 4:
            return root.addComponent<game::Enemy4>();
        case 8:
            return root.addComponent<game::Enemy8>();
        default:
            return root.addComponent<game::Enemy1>();
    }
}

SceneObject& buildDieParticle(Transform* parent) {
    SceneObject& root = SceneObject::create(game::NodePoolNameConst::EnemyDieParticle, parent);
    root.setActive(false);
    // The burst is the first renderer, so the death colour lands on it.
    auto& ps = root.addComponent<platform::ParticleEffect>();
    ps.playOnActivate = false;
    ps.duration = 0.5f;
    ps.bursts = {platform::ParticleBurst{0.f, 28}};
    ps.lifetime = {0.3f, 0.5f};
    ps.speed = {3.f, 6.f};
    ps.size = {0.25f, 0.45f};
    ps.endSize = 0.1f;
    ps.gravity = {0.f, -6.f, 0.f};
    ps.drag = 1.5f;
    ps.shape = platform::EmitShape::Hemisphere;
    ps.shapeRadius = 0.3f;
    ps.maxParticles = 32;
    ps.material.unlit = true;
    auto& die = root.addComponent<game::EnemyDieParticle>();
    die.ps = &ps;
    root.setActive(true);
    return root;
}

SceneObject& buildCircleNotice(Transform* parent) {
    SceneObject& root = SceneObject::create(game::NodePoolNameConst::CircleNotice, parent);
    root.setActive(false);
    // Unit diameter at scale 1: the caller's scale is the circle's size in units.
    SceneObject& visual = child(root, "Notice", {0.f, 0.03f, 0.f});
    auto& ring = mesh(visual, Shape::Cylinder, {1.f, 0.15f, 0.1f, 0.45f}, {1.f, 0.01f, 1.f});
    ring.material.unlit = true;
    auto& core = mesh(visual, Shape::Cylinder, {1.f, 0.35f, 0.2f, 0.35f}, {0.8f, 0.012f, 0.8f});
    core.material.unlit = true;
    auto& notice = root.addComponent<game::CircleNotice>();
    notice.noticeTrans = &visual;
    return root;
}

// The ten kinds in the front row, their bosses behind, all turned to the camera.
void buildGallery() {
    SceneObject& ground = SceneObject::create("Ground");
    mesh(ground, Shape::Plane, {0.55f, 0.78f, 0.42f, 1.f}, {60.f, 1.f, 40.f});
    for (int kind = 1; kind <= kKinds; ++kind) {
        for (int row = 0; row < 2; ++row) {
            const int id = row == 0 ? kind : 100 + kind;
            SceneObject& e = buildEnemy(id, nullptr);
            const float x = (static_cast<float>(kind) - 5.5f) * 2.6f;
            e.transform().setPosition({x, 0.f, row == 0 ? -2.f : 2.5f});
            e.transform().setEulerAngles({0.f, 180.f, 0.f});
        }
    }
    SceneObject& cam = SceneObject::create("Main Camera");
    cam.addComponent<platform::Camera>().fieldOfView = 45.f;
    cam.transform().setPosition({0.f, 14.f, -24.f});
    cam.transform().lookAt({0.f, 0.5f, 0.5f});
}

// What an elite wears: a gold ring at its feet, a health bar over its head, a red warning ring
// while its extra winds up, a pale blue bubble while its shield is up; and a boss's red glow.
SceneObject& buildEliteMark(Transform* parent) {
    SceneObject& root = SceneObject::create("EliteMark", parent);
    auto& mark = root.addComponent<game::EliteMark>();
    SceneObject& ring = child(root, "Ring", {0.f, 0.03f, 0.f});
    mesh(ring, Shape::Cylinder, {1.f, 0.8f, 0.2f, 0.9f}, {1.5f, 0.04f, 1.5f}, Vec3{0.f},
         {0.6f, 0.45f, 0.05f});
    mark.ring = &ring;
    SceneObject& bar = child(root, "Bar", {0.f, 1.7f, 0.f});
    mesh(bar, Shape::Box, {0.08f, 0.08f, 0.1f, 1.f}, {mark.barWidth + 0.1f, 0.12f, 0.22f});
    SceneObject& fill = child(bar, "Fill", {0.f, 0.02f, 0.f});
    fill.transform().setLocalScale({mark.barWidth, 1.f, 1.f});
    mesh(fill, Shape::Box, {1.f, 0.75f, 0.15f, 1.f}, {1.f, 0.12f, 0.2f}, Vec3{0.f}, {0.6f, 0.4f, 0.f});
    mark.bar = &bar;
    mark.barFill = &fill.transform();
    SceneObject& warn = child(root, "Telegraph", {0.f, 0.05f, 0.f});
    mesh(warn, Shape::Cylinder, {1.f, 0.15f, 0.1f, 0.8f}, {2.4f, 0.05f, 2.4f}, Vec3{0.f},
         {0.9f, 0.1f, 0.05f});
    mark.telegraph = &warn;
    SceneObject& bubble = child(root, "Bubble", {0.f, 0.8f, 0.f});
    mesh(bubble, Shape::Sphere, {0.55f, 0.8f, 1.f, 0.45f}, Vec3{2.f}, Vec3{0.f}, {0.2f, 0.35f, 0.6f});
    mark.bubble = &bubble;
    SceneObject& rage = child(root, "Rage", {0.f, 0.04f, 0.f});
    mesh(rage, Shape::Cylinder, {1.f, 0.1f, 0.05f, 0.85f}, {2.2f, 0.05f, 2.2f}, Vec3{0.f}, {1.f, 0.1f, 0.f});
    mark.rage = &rage;
    mark.hideAll();
    return root;
}

}  // namespace

SceneObject& buildEnemy(int id, Transform* parent) {
    int kind = id % 100;
    if (kind < 1 || kind > kKinds) kind = 1;
    const bool boss = id > 100;
    const KindLook& look = kLooks[static_cast<std::size_t>(kind - 1)];
    const float scale = boss ? kBossScale : 1.f;

    // Built inactive, so that the behaviour's creation hook sees the finished tree.
    SceneObject& root =
        SceneObject::create(fmt::format("{}{}", game::NodePoolNameConst::EnemyNameBase, id), parent);
    root.setActive(false);
    root.setLayer(content::GameLayers::kEnemy);

    platform::NavAgentSettings agent;
    agent.radius = std::min(0.45f * look.width / 0.9f * scale, 1.4f);
    agent.height = look.height * scale;
    agent.acceleration = 12.f;
    agent.angularSpeed = 540.f;
    // Melee kinds halt at arm's length instead of pushing into the player; the attack range
    // (1.2 to 2.2 in the table) still reaches from there.
    agent.stoppingDistance = 0.9f * scale;
    auto& nav = root.addComponent<platform::NavAgent>(agent);
    const float radius = 0.5f * look.width * scale;
    const float height = std::max(look.height * scale, 2.f * radius);
    root.addComponent<platform::Collider>(
        platform::ShapeDef::capsule(radius, height, Vec3{0.f, height * 0.5f, 0.f}));

    SceneObject& model = child(root, "Model");
    model.transform().setLocalScale(Vec3{scale});
    buildLook(kind, model);
    if (boss) {
        bossLook(root, model, look.width);
        crown(model, look.height);
    }
    auto& animator = model.addComponent<platform::Animator>();
    auto phased = multiPhaseAnimator(kind);
    animator.setController(phased ? phased : kindAnimator(kind));
    animator.setPoseTarget(&model.transform());
    auto& bridge = model.addComponent<game::EnemyAnimCtl>();
    bridge.anim = &animator;
    animator.setReceiver(&bridge);

    game::EnemyBase* multiPhase = addMultiPhaseKind(kind, root, scale);
    game::EnemyBase& enemy = multiPhase ? *multiPhase : addBehaviour(kind, id, root);
    enemy.navigation = &nav;
    // The hit flash comes with the template, so that a first hit in play allocates nothing.
    root.addComponent<game::HitFlash>();
    if (kind != 1 && dynamic_cast<game::Enemy1*>(&enemy)) noteStandIn(id, kind);
    root.setActive(true);
    return root;
}

void registerEnemiesContent() {
    for (int kind = 1; kind <= kKinds; ++kind) {
        for (int id : {kind, 100 + kind}) {
            platform::Templates::registerTemplate(
                fmt::format("{}{}", game::PathConst::EnemyPathBase, id),
                [id](Transform* parent) -> SceneObject& { return buildEnemy(id, parent); });
        }
    }
    platform::Templates::registerTemplate(game::PathConst::EnemyDieParticle, buildDieParticle);
    platform::Templates::registerTemplate(game::PathConst::CircleNotice, buildCircleNotice);
    platform::Templates::registerTemplate(game::EliteMark::kTemplatePath, buildEliteMark);
    registerShooterContent();
    registerMultiPhaseContent();
    platform::Scenes::registerScene(kEnemyGalleryScene, buildGallery);
}

}  // namespace content
