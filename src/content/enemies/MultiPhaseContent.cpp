/*
 * Builds the attack side of enemy kinds 7, 9 and 10: their behaviour components with the parts
 * they use, the clips that time the attacks, and the templates for shells and effects. A caller
 * gets the component from addMultiPhaseKind and the matching controller from multiPhaseAnimator,
 * both keyed by the same kind number, and both give null for other kinds. Clip events mark the
 * moments of a volley, a throw or a jump, so the timing constants must agree with the flight times
 * in the components. Shells and effects are named by path, so registerMultiPhaseContent has to run
 * before those paths are used.
 */
#include "content/enemies/MultiPhaseContent.h"
#include "content/Build.h"
#include "content/GameLayers.h"
#include "content/Palette.h"
#include "content/enemies/AttackArena.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/Consts.h"
#include "data/ConfigManagers.h"
#include "enemies/Enemy10.h"
#include "enemies/Enemy7.h"
#include "enemies/Enemy9.h"
#include "enemies/EnemyEffects.h"
#include "enemies/KuangSBullet.h"
#include "enemies/KuangshuFeipan.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"

namespace content {

using platform::SceneObject;
using platform::Shape;
using platform::Transform;
using platform::Vec3;
using platform::Vec4;

namespace {

namespace L = content::GameLayers;

using content::Palette::kBrown;
constexpr Vec3 kShellGlow{0.9f, 0.25f, 0.05f};
constexpr Vec4 kDiscColor{0.95f, 0.85f, 0.3f, 1.f};
// The dash glow takes just the three colour channels and sets its own alpha of 0.45.
constexpr Vec4 kDashColor{0.6f, 0.95f, 1.f, 1.f};
constexpr Vec4 kLaneColor{1.f, 0.25f, 0.1f, 0.4f};
// Shared by the landing flash and the hit sparks, so that both read as the same enemy's attack.
constexpr Vec4 kJumperColor{0.95f, 0.5f, 0.8f, 1.f};

// The miner's muzzle points a little upwards, so that a shell skims to its first bounce about
// 5 to 6 units ahead and bursts 8 to 10 units ahead: where the miner stands when it fires.
constexpr float kMuzzlePitch = 8.f;
// Multiplied by the enemy's scale in addMiner: at scale 2 the shells leave at height 2.6.
constexpr float kMuzzleHeight = 1.3f;

// Seconds of the clips, and where their events sit.
constexpr float kShellClip = 0.9f;
constexpr float kShellAt = 0.45f;  // the volley, after the swing-up
constexpr float kDiscClip = 2.1f;
constexpr float kDiscsOut = 0.35f;   // preAttackEnd: the discs fly
constexpr float kDiscsIn = 1.75f;    // attackMakeDamage: the discs are back (1.4 s > 1.32 s flight)
constexpr float kWindUpClip = 0.8f;  // the charger paws the ground, its lane shown
constexpr float kRecoverClip = 0.6f;
constexpr float kMeleeClip = 0.8f;
constexpr float kMeleeAt = 0.4f;
// Leaves 1.45 - 1.15 = 0.30 s after take-off, 0.04 s more than the flight. A longer flight needs a
// later clip end, which still has to stay under the circle's 1.5 s.
constexpr float kJumpClip = 1.45f;   // landing, within the 1.5 s of the warning circle
constexpr float kTakeOffAt = 1.15f;  // then 0.26 s in the air

// For glowing particles only: additive blending can brighten what lies behind but not darken it,
// so smoke and dust set up their own ParticleEffect instead. The caller still chooses rate,
// bursts, shape and lifetime.
platform::ParticleEffect& particles(SceneObject& o, Vec4 color) {
    auto& p = o.addComponent<platform::ParticleEffect>();
    p.material.color = color;
    p.material.unlit = true;
    p.additive = true;
    return p;
}

// The seconds passed in must cover the longest particle lifetime among the effect's emitters, or
// the last particles vanish early. The shell burst, for instance, has smoke living up to 0.6 s and
// passes 0.6.
game::OnceParticleBase& oneShot(SceneObject& root, float seconds) {
    auto& once = root.addComponent<game::OnceParticleBase>();
    once.autoDestroyTime = seconds;
    once.useNodePool = true;
    return once;
}

// ---- templates ------------------------------------------------------------------------------

SceneObject& buildShell(Transform* parent) {
    SceneObject& root = SceneObject::create(game::NodePoolNameConst::Enemy_7_Bullet, parent);
    // Kept inactive until the body, collider and script are in place, so the shell is not switched
    // on before rb and effPrefab are set. The other templates here follow the same order.
    root.setActive(false);
    root.setLayer(L::kEnemyBullet);
    root.addComponent<platform::Collider>(platform::ShapeDef::sphere(0.3f));
    auto& body = root.addComponent<platform::RigidBody>();
    body.setUseGravity(true);
    // A glowing ball with a dark band, bright on the grass and on a warning circle alike; its
    // shadow on the ground shows where it will come down.
    auto& ball = mesh(root, Shape::Sphere, {1.f, 0.3f, 0.1f, 1.f}, Vec3{0.5f}, {}, kShellGlow);
    ball.groundShadow = true;
    // Slightly wider than the ball, 0.52 against 0.5, so the band shows around the sphere instead
    // of being buried in it.
    mesh(root, Shape::Cylinder, kBrown, {0.52f, 0.1f, 0.52f});
    auto& trail = particles(root, {1.f, 0.55f, 0.15f, 0.8f});
    trail.loop = true;
    trail.rate = 30.f;
    trail.lifetime = {0.15f, 0.3f};
    trail.speed = {0.f, 0.3f};
    trail.size = {0.12f, 0.2f};
    // At 30 particles a second living at most 0.3 s, about 9 exist at once, so the cap of 16 does
    // not cut the trail. Raise it together with rate or lifetime.
    trail.maxParticles = 16;
    auto& shell = root.addComponent<game::KuangSBullet>();
    shell.rb = &body;
    shell.effPrefab = std::string(kMinerShellEffPath);
    root.setActive(true);
    return root;
}

SceneObject& buildShellBurst(Transform* parent) {
    // The object carries the Enemy_3_Bullet_Eff name, while the template itself is registered
    // under kMinerShellEffPath; the two names are independent and changing one does not change the
    // other.
    SceneObject& root = SceneObject::create(game::NodePoolNameConst::Enemy_3_Bullet_Eff, parent);
    root.setActive(false);
    auto& fire = particles(root, {1.f, 0.55f, 0.15f, 1.f});
    fire.duration = 0.4f;
    fire.bursts = {platform::ParticleBurst{0.f, 24}};
    fire.lifetime = {0.2f, 0.4f};
    fire.speed = {2.f, 4.f};
    fire.size = {0.3f, 0.5f};
    fire.drag = 3.f;
    fire.shape = platform::EmitShape::Hemisphere;
    fire.maxParticles = 28;
    // Smoke sits on a child so that it can have its own emitter next to the fire. It rises through
    // an upward gravity of 1 and outlives the flames, 0.6 s against 0.4 s.
    SceneObject& smoke = child(root, "Smoke");
    auto& puff = smoke.addComponent<platform::ParticleEffect>();
    puff.material.color = {0.3f, 0.28f, 0.26f, 0.6f};
    puff.material.unlit = true;
    puff.duration = 0.5f;
    puff.bursts = {platform::ParticleBurst{0.f, 10}};
    puff.lifetime = {0.4f, 0.6f};
    puff.speed = {0.5f, 1.2f};
    puff.size = {0.4f, 0.7f};
    puff.endSize = 1.4f;
    puff.gravity = {0.f, 1.f, 0.f};
    puff.maxParticles = 12;
    oneShot(root, 0.6f);
    root.setActive(true);
    return root;
}

SceneObject& buildLandingDust(Transform* parent) {
    SceneObject& root = SceneObject::create(game::NodePoolNameConst::Enemy_10_Jump_Eff, parent);
    root.setActive(false);
    // A ring of dust as wide as the landing's reach.
    auto& ring = root.addComponent<platform::ParticleEffect>();
    ring.material.color = {0.85f, 0.75f, 0.6f, 0.8f};
    ring.material.unlit = true;
    ring.duration = 0.6f;
    // The whole ring leaves at time 0, so its last particle is gone after 0.6 s, inside the 0.7 s
    // given to oneShot.
    ring.bursts = {platform::ParticleBurst{0.f, 48}};
    ring.shape = platform::EmitShape::Ring;
    ring.shapeRadius = 1.f;
    ring.speed = {5.f, 7.f};
    ring.drag = 2.5f;
    ring.lifetime = {0.4f, 0.6f};
    ring.size = {0.4f, 0.7f};
    ring.endSize = 1.2f;
    ring.maxParticles = 56;
    SceneObject& flash = child(root, "Flash", {0.f, 0.2f, 0.f});
    auto& pink = particles(flash, kJumperColor);
    pink.duration = 0.3f;
    pink.bursts = {platform::ParticleBurst{0.f, 16}};
    pink.shape = platform::EmitShape::Hemisphere;
    pink.speed = {2.f, 4.f};
    pink.lifetime = {0.2f, 0.35f};
    pink.maxParticles = 20;
    oneShot(root, 0.7f);
    root.setActive(true);
    return root;
}

SceneObject& buildJumperHit(Transform* parent) {
    SceneObject& root = SceneObject::create(game::NodePoolNameConst::Enemy_10_Attack_Eff, parent);
    root.setActive(false);
    // Sparks thrown forward, along the line from the jumper through the player: the cone
    // opens about the child's up axis, which is the effect's forward.
    SceneObject& cone = child(root, "Sparks", {}, {90.f, 0.f, 0.f});
    auto& sparks = particles(cone, kJumperColor);
    sparks.duration = 0.3f;
    sparks.bursts = {platform::ParticleBurst{0.f, 14}};
    sparks.shape = platform::EmitShape::Cone;
    sparks.coneAngle = 35.f;
    sparks.speed = {4.f, 7.f};
    sparks.lifetime = {0.15f, 0.3f};
    sparks.size = {0.15f, 0.3f};
    sparks.drag = 2.f;
    sparks.maxParticles = 18;
    oneShot(root, 0.4f);
    root.setActive(true);
    return root;
}

// ---- parts of the kinds -----------------------------------------------------------------------

// Paints the charger's dash lane on the ground from the start of its wind-up to the end of its
// dash: the line it will run along whatever the player does, as long as it will run.
class DashLane : public platform::Component {
public:
    // Must be set before the first onFrame, which dereferences it, as it does lane; addCharger
    // assigns both.
    game::Enemy9* charger = nullptr;
    SceneObject* lane = nullptr;  // a strip of unit length along its +z

protected:
    void onFrame() override {
        const auto s = charger->enemyState;
        const bool on =
            charger->isAttacking && (s == game::EnemyStates::PreAttack || s == game::EnemyStates::Attack);
        // The strip's own active flag tells the first frame of an attack from the later ones.
        // Start point and length are taken once, on that frame, and survive the change from
        // PreAttack to Attack because the strip stays active. Taking them every frame would drag
        // the lane along with the charger.
        if (on && !lane->activeSelf()) {
            anchor_ = charger->transform().position();
            // Without a config row the component's own maxMoveSpeed stands in. Length is speed
            // times dash rate times dash time: a speed of 4, a rate of 3 and a time of 0.5 would
            // give a lane 6 units long.
            const float speed = charger->enemyCfg ? charger->enemyCfg->MoveSpeed : charger->maxMoveSpeed;
            length_ = speed * game::Enemy9::kDashRate * charger->baseChongfengTime;
        }
        lane->setActive(on);
        // The test is on the squared length, so a direction shorter than 0.001 counts as none: it
        // gives no heading to turn the strip to.
        if (!on || platform::sqrMagnitude(charger->attackDirection) < 1e-6f) return;
        Transform& t = lane->transform();
        // Position and rotation are set in world space on each frame shown, because the strip is a
        // child of the charger and would otherwise move with it during the dash. The small height
        // keeps it from flickering against the ground.
        t.setPosition(Vec3{anchor_.x, 0.03f, anchor_.z});
        t.setRotation(platform::lookRotation(charger->attackDirection));
        const Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3{1.f};
        // Dividing by the parent's scale cancels it, so length_ stays in world units: under a
        // parent of scale 2, a length of 6 gives a local z of 3 and still covers 6 units. No
        // component of the parent's scale may be zero.
        t.setLocalScale(Vec3{1.f, 1.f, length_} / parentScale);
    }

private:
    // Start of the current dash and its length in world units; both hold their values until the
    // strip is next switched on.
    Vec3 anchor_{0.f};
    float length_ = 0.f;
};

// The muzzle offsets are multiplied by scale one by one, while the disc group takes scale on its
// transform. Parts added under the group must therefore use unscaled sizes, or they grow twice.
void addMiner(game::Enemy7& miner, SceneObject& root, float scale) {
    SceneObject& muzzle =
        child(root, "Muzzle", {0.f, kMuzzleHeight * scale, 0.55f * scale}, {-kMuzzlePitch, 0.f, 0.f});
    // A short barrel on the shoulder, where the shells leave.
    SceneObject& barrel = child(muzzle, "Barrel", {0.f, 0.f, -0.15f * scale}, {90.f, 0.f, 0.f});
    // The cylinder's long axis is its up axis; the 90 degree turn of the barrel object lays it
    // along the muzzle's forward.
    mesh(barrel, Shape::Cylinder, {0.3f, 0.28f, 0.26f, 1.f}, {0.24f * scale, 0.45f * scale, 0.24f * scale});
    miner.bulletBornTransform = &muzzle;
    miner.bulletPrefab = std::string(kMinerShellPath);

    // Two discs from the miner's hips, meeting five units ahead and coming back. The group is
    // hidden until the disc attack shows it.
    SceneObject& group = child(root, "FeipanAttackGroup");
    group.transform().setLocalScale(Vec3{scale});
    // The side mirrors the start point: x is -0.6 for Feipan1 and 0.6 for Feipan2, while both
    // share the target at x = 0, which makes the paths converge. At scale 2 the discs start 1.2
    // units to either side and 1.6 up.
    for (float side : {-1.f, 1.f}) {
        SceneObject& disc = child(group, side < 0.f ? "Feipan1" : "Feipan2");
        disc.setLayer(L::kEnemyBullet);
        disc.addComponent<platform::Collider>(platform::ShapeDef::sphere(0.5f));
        auto& blade = mesh(disc, Shape::Cylinder, kDiscColor, {0.9f, 0.06f, 0.9f}, {}, {0.6f, 0.45f, 0.1f});
        blade.groundShadow = true;
        mesh(disc, Shape::Cylinder, {0.45f, 0.35f, 0.25f, 1.f}, {0.35f, 0.1f, 0.35f});
        auto& sparks = particles(disc, {1.f, 0.85f, 0.3f, 0.8f});
        sparks.loop = true;
        sparks.rate = 25.f;
        sparks.shape = platform::EmitShape::Ring;
        sparks.shapeRadius = 0.45f;
        sparks.speed = {0.5f, 1.f};
        sparks.lifetime = {0.15f, 0.25f};
        sparks.size = {0.1f, 0.18f};
        sparks.maxParticles = 12;
        auto& feipan = disc.addComponent<game::KuangshuFeipan>();
        feipan.ksScript = &miner;
        feipan.originPos = {side * 0.6f, 0.8f, 0.8f};
        feipan.localTargetPos = {0.f, 0.8f, 5.f};
        // Starts the disc at the very point stored in originPos, so that its first showing does
        // not begin with a jump.
        disc.transform().setLocalPosition(feipan.originPos);
    }
    group.setActive(false);
    miner.feipanAttackGroup = &group;
}

// Sets up two hidden parts with different switches: the dash particles are handed to the charger,
// the lane to DashLane, which reads the charger's state.
void addCharger(game::Enemy9& charger, SceneObject& root, float scale) {
    // The dash: dust thrown up behind and a pale glow on the horn side.
    SceneObject& dash = child(root, "ChongciParticle");
    SceneObject& dust = child(dash, "Dust", {0.f, 0.2f, -0.5f * scale});
    auto& puffs = dust.addComponent<platform::ParticleEffect>();
    puffs.material.color = {0.8f, 0.72f, 0.6f, 0.7f};
    puffs.material.unlit = true;
    puffs.loop = true;
    puffs.rate = 40.f;
    puffs.shape = platform::EmitShape::Hemisphere;
    puffs.shapeRadius = 0.4f * scale;
    puffs.speed = {0.5f, 1.5f};
    puffs.lifetime = {0.3f, 0.5f};
    puffs.size = {0.3f, 0.5f};
    puffs.endSize = 1.5f;
    puffs.maxParticles = 30;
    auto& glow = mesh(dash, Shape::Cone, {kDashColor.x, kDashColor.y, kDashColor.z, 0.45f},
                      {1.3f * scale, 0.9f * scale, 1.3f * scale}, {0.f, 0.6f * scale, 0.9f * scale},
                      {0.4f, 0.6f, 0.7f});
    glow.material.unlit = true;
    dash.setActive(false);
    charger.chongciParticle = &dash;

    // The lane: a red strip on the ground with a bar at its far end.
    SceneObject& lane = child(root, "DashLane");
    // Shifted by 0.5 so that the unit strip spans z from 0 to 1. Stretching the lane along z then
    // grows it forward from the start point rather than both ways.
    auto& strip = mesh(lane, Shape::Box, kLaneColor, {1.2f * scale, 0.01f, 1.f}, {0.f, 0.f, 0.5f});
    strip.material.unlit = true;
    // Sits at z = 1, so it lands at the lane's end for whatever length is set. Its depth stretches
    // too: 0.04 becomes 0.24 on a lane 6 long. It is a little thicker than the strip so that their
    // top faces do not coincide.
    auto& end =
        mesh(lane, Shape::Box, {1.f, 0.3f, 0.1f, 0.7f}, {1.6f * scale, 0.012f, 0.04f}, {0.f, 0.f, 1.f});
    end.material.unlit = true;
    lane.setActive(false);
    // The painter goes on the root, not on the strip, since it has to keep running while the strip
    // is inactive in order to switch it on.
    auto& painter = root.addComponent<DashLane>();
    painter.charger = &charger;
    painter.lane = &lane;
}

void addJumper(game::Enemy10& jumper, SceneObject& root) {
    // The caller must have added the collider to root before this runs; one added later is not
    // picked up here.
    jumper.col = root.getComponent<platform::Collider>();
    jumper.jumpEff = std::string(kJumperLandEffPath);
    jumper.normalAttackEff = std::string(kJumperHitEffPath);
}

// ---- clips --------------------------------------------------------------------------------------

std::shared_ptr<const platform::AnimatorController> buildAnimator(int kind) {
    using platform::AnimClip;
    using platform::AnimCondition;
    using platform::AnimEvent;
    using platform::AnimTransition;
    using platform::Pose;
    // Each kind fills seven slots in the same order: Move, Attack, Die, Pool, Attack2, PreAttack,
    // AfterAttack. The position is the number written to the State parameter, so a clip inserted
    // in the middle would shift the meaning of those after it.
    auto c = std::make_shared<platform::AnimatorController>();
    c->params = {platform::AnimParam{"State", platform::ParamType::Int, 0.f}};
    const AnimClip move{"Move", 0.6f, true, Pose::Walk, 1.f, {}, {}};
    const AnimClip die{"Die", 0.5f, false, Pose::Fall, 1.f, {}, {AnimEvent{0.5f, "dieAnimEnd"}}};
    const AnimClip pool{"Pool", 1.f, true, Pose::Idle, 1.f, {}, {}};
    const AnimClip melee{"Attack",
                         kMeleeClip,
                         false,
                         Pose::Lunge,
                         1.f,
                         {},
                         {AnimEvent{kMeleeAt, "attackMakeDamage"}, AnimEvent{kMeleeClip, "attackAnimEnd"}}};
    // This clip and the next keep slots 5 and 6 filled for kinds 7 and 10. Each still raises its
    // closing event at its last moment.
    const AnimClip unusedWindUp{
        "PreAttack", 0.6f, false, Pose::Squash, 1.f, {}, {AnimEvent{0.6f, "preAttackEnd"}}};
    const AnimClip unusedRecovery{
        "AfterAttack", 0.5f, false, Pose::Wobble, 1.f, {}, {AnimEvent{0.5f, "attackAnimEnd"}}};
    // Index = EnemyStates number.
    switch (kind) {
        case 7:
            c->states = {
                move,
                AnimClip{"Attack",
                         kShellClip,
                         false,
                         Pose::Lunge,
                         0.8f,
                         {},
                         {AnimEvent{kShellAt, "attackMakeDamage"}, AnimEvent{kShellClip, "attackAnimEnd"}}},
                die,
                pool,
                AnimClip{"Attack2",
                         kDiscClip,
                         false,
                         Pose::Squash,
                         0.6f,
                         {},
                         {AnimEvent{kDiscsOut, "preAttackEnd"}, AnimEvent{kDiscsIn, "attackMakeDamage"},
                          AnimEvent{kDiscClip, "attackAnimEnd"}}},
                unusedWindUp,
                unusedRecovery};
            break;
        case 9:
            // An attack here spreads over three slots: PreAttack (5) raises preAttackEnd after 0.8
            // s, Attack (1) loops for as long as the dash lasts, and AfterAttack (6) raises
            // attackAnimEnd after 0.6 s. Attack2 is an idle filler.
            c->states = {move,
                         // The dash raises nothing: it hits by contact and ends on time.
                         AnimClip{"Attack", 0.3f, true, Pose::Walk, 2.f, {}, {}}, die, pool,
                         AnimClip{"Attack2", 1.f, true, Pose::Idle, 1.f, {}, {}},
                         AnimClip{"PreAttack",
                                  kWindUpClip,
                                  false,
                                  Pose::Squash,
                                  1.2f,
                                  {},
                                  {AnimEvent{kWindUpClip, "preAttackEnd"}}},
                         AnimClip{"AfterAttack",
                                  kRecoverClip,
                                  false,
                                  Pose::Wobble,
                                  1.5f,
                                  {},
                                  {AnimEvent{kRecoverClip, "attackAnimEnd"}}}};
            break;
        case 10:
            c->states = {
                move,
                melee,
                die,
                pool,
                AnimClip{"Attack2",
                         kJumpClip,
                         false,
                         Pose::Squash,
                         1.2f,
                         {},
                         {AnimEvent{kTakeOffAt, "attackMakeDamage"}, AnimEvent{kJumpClip, "attackAnimEnd"}}},
                unusedWindUp,
                unusedRecovery};
            break;
        default:
            return nullptr;
    }
    // One transition per slot, open from any state: setting State to 5 leads to PreAttack whatever
    // is playing. The condition stores its threshold as a float, hence the cast.
    for (int s = 0; s < static_cast<int>(c->states.size()); ++s) {
        c->transitions.push_back(
            AnimTransition{AnimTransition::kAnyState,
                           s,
                           {AnimCondition{"State", AnimCondition::Op::Equals, static_cast<float>(s)}}});
    }
    c->defaultState = 0;
    return c;
}

}  // namespace

std::shared_ptr<const platform::AnimatorController> multiPhaseAnimator(int kind) {
    // Built once, on the first call, for the three kinds together; later calls hand out the same
    // read-only controllers. A new kind needs a larger array, a case in the switch below and one
    // in buildAnimator.
    static const std::array<std::shared_ptr<const platform::AnimatorController>, 3> controllers{
        buildAnimator(7), buildAnimator(9), buildAnimator(10)};
    switch (kind) {
        case 7:
            return controllers[0];
        case 9:
            return controllers[1];
        case 10:
            return controllers[2];
        default:
            return nullptr;
    }
}

// Takes the kind, not the table id: boss 107 has to arrive as 107 % 100 = 7, or it falls through
// to null with nothing added. The component is created before its parts because the discs and the
// lane painter keep a pointer to it. The returned pointer refers to a component on root and is not
// the caller's to delete.
game::EnemyBase* addMultiPhaseKind(int kind, SceneObject& root, float scale) {
    switch (kind) {
        case 7: {
            auto& miner = root.addComponent<game::Enemy7>();
            addMiner(miner, root, scale);
            return &miner;
        }
        case 9: {
            auto& charger = root.addComponent<game::Enemy9>();
            addCharger(charger, root, scale);
            return &charger;
        }
        case 10: {
            auto& jumper = root.addComponent<game::Enemy10>();
            addJumper(jumper, root);
            return &jumper;
        }
        default:
            return nullptr;
    }
}

// The path constants must be the same ones stored in the components: the miner names the shell,
// the shell names its burst, and the jumper names its landing and hit effects. Registering under
// another path breaks that link.
void registerMultiPhaseContent() {
    platform::Templates::registerTemplate(kMinerShellPath, buildShell);
    platform::Templates::registerTemplate(kMinerShellEffPath, buildShellBurst);
    platform::Templates::registerTemplate(kJumperLandEffPath, buildLandingDust);
    platform::Templates::registerTemplate(kJumperHitEffPath, buildJumperHit);
    registerAttackArena();
}

}  // namespace content
