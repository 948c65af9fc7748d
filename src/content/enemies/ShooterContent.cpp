#include "content/enemies/ShooterContent.h"

#include <algorithm>

#include "content/Build.h"
#include "content/GameLayers.h"
#include "core/Consts.h"
#include "data/ConfigManagers.h"
#include "enemies/DaozeiBullet.h"
#include "enemies/Enemy2.h"
#include "enemies/Enemy3.h"
#include "enemies/Enemy5.h"
#include "enemies/Enemy6.h"
#include "enemies/EnemyEffects.h"
#include "enemies/RenzheBullet.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"

namespace content {

using platform::SceneObject;
using platform::Shape;
using platform::Transform;
using platform::Vec3;
using platform::Vec4;

namespace {

constexpr float kDefaultBlastReach = 3.f;
// Bullets fly at chest height, where the player's body is; their own origin stays on the ground.
constexpr Vec3 kChest{0.f, 0.9f, 0.f};

float blastReach(int id) {
    const data::EnemyConfigCfg* row = data::EnemyConfigCfgMgr::Instance().GetDataByID(id);
    return row && row->DamageRange > 0.f ? row->DamageRange : kDefaultBlastReach;
}

// The fuse warning on the ground, under the root so that a boss's bigger model does not scale
// it: a faint disc at the blast's full reach from the first moment, and a bright disc that grows
// to it while the fuse burns (its scale 1 is the full reach).
void bomberNotice(game::Enemy2& bomber, SceneObject& root, float reach) {
    SceneObject& group = child(root, "AttackNotice", {0.f, 0.04f, 0.f});
    const float d = 2.f * reach;
    auto& edge = mesh(group, Shape::Cylinder, {1.f, 0.2f, 0.1f, 0.5f}, {d, 0.01f, d});
    edge.material.unlit = true;
    auto& inside = mesh(group, Shape::Cylinder, {1.f, 0.9f, 0.8f, 0.25f}, {d * 0.94f, 0.012f, d * 0.94f});
    inside.material.unlit = true;
    SceneObject& circle = child(group, "NoticeCircle", {0.f, 0.01f, 0.f});
    auto& fill = mesh(circle, Shape::Cylinder, {1.f, 0.35f, 0.05f, 0.6f}, {d, 0.01f, d});
    fill.material.unlit = true;
    fill.material.emissive = {0.6f, 0.15f, 0.f};
    group.setActive(false);
    bomber.attackNoticeGroup = &group;
    bomber.noticeCircleTrans = &circle;
}

game::EnemyBase& addBomber(int id, SceneObject& root) {
    auto& bomber = root.addComponent<game::Enemy2>();
    bomberNotice(bomber, root, blastReach(id));
    bomber.effPrefab = kBomberBoomPath;
    return bomber;
}

platform::ParticleEffect& sparks(SceneObject& o, Vec4 color, int count, Vec3 speedAndSize) {
    auto& p = o.addComponent<platform::ParticleEffect>();
    p.material.color = color;
    p.material.unlit = true;
    // Not additive, so that the colour still reads on the light ground.
    p.duration = 0.3f;
    p.bursts = {platform::ParticleBurst{0.f, count}};
    p.lifetime = {0.15f, 0.35f};
    p.speed = {speedAndSize.x * 0.5f, speedAndSize.x};
    p.size = {speedAndSize.y, speedAndSize.z};
    p.drag = 3.f;
    p.maxParticles = count + 4;
    p.worldSpace = false;  // see effectRoot
    return p;
}

// The root of a one-shot effect, built inactive: a particle effect starts when its object is
// activated, and it must have its settings by then. Its particles live in the effect's own space:
// taken from the pool, an effect is activated (its burst comes out at once) before it is placed.
SceneObject& effectRoot(std::string_view poolName, Transform* parent) {
    SceneObject& root = SceneObject::create(poolName, parent);
    root.setActive(false);
    return root;
}

// Makes root a one-shot effect that returns itself to its pool, and shows it.
void oneShot(SceneObject& root, float seconds) {
    auto& once = root.addComponent<game::OnceParticleBase>();
    once.autoDestroyTime = seconds;
    once.useNodePool = true;
    root.setActive(true);
}

// The bomber's blast: a fireball as wide as its reach and a ring of smoke.
SceneObject& buildBomberBoom(Transform* parent) {
    SceneObject& root = effectRoot(game::NodePoolNameConst::Enemy_2_Boom, parent);
    const float reach = blastReach(2);
    auto& fire = root.addComponent<platform::ParticleEffect>();
    fire.duration = 0.6f;
    fire.bursts = {{0.f, 50}};
    fire.lifetime = {0.3f, 0.55f};
    fire.speed = {reach * 2.f, reach * 4.f};
    fire.size = {0.5f, 1.1f};
    fire.drag = 3.f;
    fire.shape = platform::EmitShape::Hemisphere;
    fire.shapeRadius = 0.5f;
    // Not additive: on the light ground an added orange would wash out to white.
    fire.maxParticles = 56;
    fire.worldSpace = false;
    fire.material.color = {1.f, 0.42f, 0.05f, 1.f};
    fire.material.unlit = true;
    SceneObject& smoke = child(root, "Smoke");
    auto& ring = smoke.addComponent<platform::ParticleEffect>();
    ring.duration = 0.6f;
    ring.bursts = {{0.f, 30}};
    ring.lifetime = {0.5f, 0.8f};
    ring.speed = {reach * 2.f, reach * 2.5f};
    ring.size = {0.7f, 1.2f};
    ring.drag = 3.f;
    ring.shape = platform::EmitShape::Ring;
    ring.shapeRadius = 0.5f;
    ring.maxParticles = 34;
    ring.worldSpace = false;
    ring.material.color = {0.3f, 0.28f, 0.26f, 0.8f};
    oneShot(root, 1.f);
    return root;
}

// A bullet on the enemy-bullet layer: a trigger sphere, a rigid body without gravity, a glowing
// body and a short trail so that its line reads from above.
template <typename Bullet>
SceneObject& bulletBody(Transform* parent, std::string_view poolName, const char* hitPath) {
    SceneObject& root = SceneObject::create(poolName, parent);
    root.setLayer(content::GameLayers::kEnemyBullet);
    root.addComponent<platform::Collider>(platform::ShapeDef::sphere(0.3f, kChest));
    auto& body = root.addComponent<platform::RigidBody>();
    body.setUseGravity(false);
    auto& bullet = root.addComponent<Bullet>();
    bullet.rb = &body;
    bullet.effPrefab = hitPath;
    return root;
}

// The thief's shot: a gold coin in a purple glow.
SceneObject& buildDaozeiBullet(Transform* parent) {
    SceneObject& root =
        bulletBody<game::DaozeiBullet>(parent, game::NodePoolNameConst::Enemy_3_Bullet, kDaozeiHitPath);
    auto& halo = mesh(root, Shape::Sphere, {0.7f, 0.2f, 1.f, 0.75f}, Vec3{0.7f}, kChest, {0.4f, 0.1f, 0.6f});
    halo.material.unlit = true;
    mesh(root, Shape::Cylinder, {1.f, 0.82f, 0.25f, 1.f}, {0.38f, 0.06f, 0.38f}, kChest, {0.8f, 0.6f, 0.1f});
    auto& trail = mesh(root, Shape::Box, {0.7f, 0.2f, 1.f, 0.6f}, {0.16f, 0.05f, 1.1f},
                       kChest + Vec3{0.f, 0.f, -0.55f});
    trail.material.unlit = true;
    return root;
}

// The ninja's shot: a white four-pointed star with a red glow.
SceneObject& buildRenzheBullet(Transform* parent) {
    SceneObject& root =
        bulletBody<game::RenzheBullet>(parent, game::NodePoolNameConst::Enemy_5_Bullet, kRenzheHitPath);
    auto& halo = mesh(root, Shape::Sphere, {1.f, 0.15f, 0.1f, 0.75f}, Vec3{0.7f}, kChest, {0.6f, 0.05f, 0.f});
    halo.material.unlit = true;
    SceneObject& star = child(root, "Star", kChest);
    for (float a : {0.f, 90.f}) {
        SceneObject& arm = child(star, "Arm", Vec3{0.f}, {0.f, a + 45.f, 0.f});
        mesh(arm, Shape::Box, {0.95f, 0.95f, 1.f, 1.f}, {0.55f, 0.05f, 0.12f}, Vec3{0.f}, {0.7f, 0.7f, 0.7f});
    }
    auto& trail = mesh(root, Shape::Box, {1.f, 0.15f, 0.1f, 0.6f}, {0.16f, 0.05f, 1.1f},
                       kChest + Vec3{0.f, 0.f, -0.55f});
    trail.material.unlit = true;
    return root;
}

SceneObject& buildDaozeiHit(Transform* parent) {
    // Filed under the ninja's effect name: the two shooters trade their hit-effect pools.
    SceneObject& root = effectRoot(game::NodePoolNameConst::Enemy_5_Bullet_Eff, parent);
    sparks(child(root, "Sparks", kChest), {0.8f, 0.45f, 1.f, 1.f}, 12, {5.f, 0.2f, 0.38f});
    oneShot(root, 0.4f);
    return root;
}

SceneObject& buildRenzheHit(Transform* parent) {
    SceneObject& root = effectRoot(game::NodePoolNameConst::Enemy_3_Bullet_Eff, parent);
    sparks(child(root, "Sparks", kChest), {1.f, 0.35f, 0.3f, 1.f}, 12, {5.f, 0.2f, 0.38f});
    oneShot(root, 0.4f);
    return root;
}

}  // namespace

game::EnemyBase* addShooterKind(int kind, int id, SceneObject& root) {
    switch (kind) {
        case 2:
            return &addBomber(id, root);
        case 3: {
            auto& thief = root.addComponent<game::Enemy3>();
            thief.bulletPrefab = kDaozeiBulletPath;
            return &thief;
        }
        case 5: {
            auto& ninja = root.addComponent<game::Enemy5>();
            ninja.bulletPrefab = kRenzheBulletPath;
            return &ninja;
        }
        case 6:
            return &root.addComponent<game::Enemy6>();
        default:
            return nullptr;
    }
}

void registerShooterContent() {
    using platform::Templates::registerTemplate;
    registerTemplate(kBomberBoomPath, buildBomberBoom);
    registerTemplate(kDaozeiBulletPath, buildDaozeiBullet);
    registerTemplate(kRenzheBulletPath, buildRenzheBullet);
    registerTemplate(kDaozeiHitPath, buildDaozeiHit);
    registerTemplate(kRenzheHitPath, buildRenzheHit);
    registerAttackShowcase();
}

}  // namespace content
