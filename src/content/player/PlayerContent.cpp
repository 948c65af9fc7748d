/*
 * Builds the hero, the bullet and the bullet's hit sparks from primitive shapes and registers them
 * as templates. buildPlayer creates the root with its game components first, then hands them to
 * the figure, bar and effect builders, which store pointers to the parts they make, so the
 * components can drive those parts later. The root moves, its child Role turns and Role's child
 * Model is posed, which keeps the three motions apart. Both buildPlayer and buildBullet set up the
 * collision layers, so either may be built first.
 */
#include "content/player/PlayerContent.h"
#include "content/Build.h"

#include <cmath>
#include <memory>

#include "content/GameLayers.h"
#include "content/Palette.h"
#include "core/Consts.h"
#include "enemies/EnemyEffects.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerAnimCtl.h"
#include "player/PlayerBase.h"
#include "player/PlayerEffects.h"
#include "player/PlayerPower.h"
#include "player/PlayerSkillController.h"
#include "player/WeaponBase.h"

namespace content {

using platform::MeshRenderer;
using platform::SceneObject;
using platform::Shape;
using platform::Transform;
using platform::Vec3;
using platform::Vec4;

namespace {

namespace L = content::GameLayers;

// White and gold: no enemy kind wears either, so the hero stands out in a crowd.
constexpr Vec4 kSuit{0.94f, 0.95f, 1.f, 1.f};
constexpr Vec4 kTrim{1.f, 0.78f, 0.15f, 1.f};
constexpr Vec4 kRing{1.f, 1.f, 1.f, 1.f};
constexpr Vec4 kSkin{0.98f, 0.82f, 0.66f, 1.f};
constexpr Vec4 kGun{0.32f, 0.35f, 0.42f, 1.f};
using content::Palette::kBrown;
using content::Palette::kDark;
// The backing plate, both fills and the three power slots are all laid out from this width, so the
// bars can be resized here alone.
constexpr float kBarWidth = 1.6f;
// The bars face the follow camera, which looks down at 55 degrees.
constexpr float kBarTilt = 55.f;

// Runs for every player and every bullet built, so it must stay harmless when repeated: it only
// writes the same fixed settings again.
void setupLayers() {
    platform::Layers::define(kPickUpLayer, kPickUpLayerName);
    // Switches the pick-up layer off against every layer first and then lets experience and coins
    // back in. The order matters, as this loop would wipe out the two exceptions if it came after
    // them.
    for (int l = 0; l < platform::Layers::kCount; ++l)
        platform::Physics::setLayerCollision(kPickUpLayer, l, false);
    platform::Physics::setLayerCollision(kPickUpLayer, L::kExp, true);
    platform::Physics::setLayerCollision(kPickUpLayer, L::kCoin, true);
    // Bullets only care about enemies; skipping the other pairs saves contacts.
    for (int l : {L::kPlayer, L::kExp, L::kCoin, L::kProps, L::kPlayerBullet, L::kEnemyBullet, kPickUpLayer})
        platform::Physics::setLayerCollision(L::kPlayerBullet, l, false);
}

std::shared_ptr<const platform::AnimatorController> roleAnimator() {
    using platform::AnimClip;
    using platform::AnimCondition;
    using platform::AnimParam;
    using platform::AnimTransition;
    using platform::ParamType;
    using platform::Pose;
    using Op = AnimCondition::Op;
    // The static local is built on the first call and then shared by every hero. That works
    // because the controller is handed out as const and holds only the description of states, not
    // the progress of one animation.
    static const auto controller = [] {
        auto c = std::make_shared<platform::AnimatorController>();
        c->params = {AnimParam{"IsMove", ParamType::Bool, 0.f}, AnimParam{"IsDie", ParamType::Bool, 0.f},
                     AnimParam{"IsSucc", ParamType::Bool, 0.f},
                     AnimParam{"MoveSpeed", ParamType::Float, 0.f}};
        // The transitions refer to these states by position, so the order here must match the
        // index constants below. Run names MoveSpeed as its parameter, so that its pace can follow
        // the movement; the other clips name none.
        c->states = {
            AnimClip{"Idle", 1.6f, true, Pose::Idle, 1.f, {}, {}},
            AnimClip{"Run", 0.5f, true, Pose::Walk, 1.f, "MoveSpeed", {}},
            AnimClip{"Die", 1.f, false, Pose::Fall, 1.f, {}, {}},
            AnimClip{"Win", 0.6f, true, Pose::Hop, 0.5f, {}, {}},
        };
        constexpr int idle = 0, run = 1, die = 2, win = 3;
        const int any = AnimTransition::kAnyState;
        // Die and Win can be entered from any state and are left only when their own flag is
        // cleared. Both lead back to Idle, so a hero who is revived while IsMove is set passes
        // through Idle before Run.
        c->transitions = {
            AnimTransition{any, die, {AnimCondition{"IsDie", Op::IsTrue, 0.f}}},
            AnimTransition{any, win, {AnimCondition{"IsSucc", Op::IsTrue, 0.f}}},
            AnimTransition{die, idle, {AnimCondition{"IsDie", Op::IsFalse, 0.f}}},
            AnimTransition{win, idle, {AnimCondition{"IsSucc", Op::IsFalse, 0.f}}},
            AnimTransition{idle, run, {AnimCondition{"IsMove", Op::IsTrue, 0.f}}},
            AnimTransition{run, idle, {AnimCondition{"IsMove", Op::IsFalse, 0.f}}},
        };
        c->defaultState = idle;
        return c;
    }();
    return controller;
}

// The low-poly figure under the role object; the animator poses "Model", the character turns "Role".
void buildFigure(SceneObject& model) {
    // Heights count from the model's origin at the soles: the boots are 0.24 tall and centred at
    // 0.12, so they stand exactly on the ground.
    SceneObject& body = child(model, "Body", {0.f, 0.95f, 0.f});
    mesh(body, Shape::Capsule, kSuit, {0.7f, 0.45f, 0.55f});
    SceneObject& head = child(model, "Head", {0.f, 1.65f, 0.f});
    mesh(head, Shape::Sphere, kSkin, {0.55f, 0.55f, 0.55f});
    // Eyes and visor on the front (+z) so the facing reads from above.
    mesh(child(head, "EyeL", {-0.12f, 0.05f, 0.24f}), Shape::Sphere, kDark, {0.1f, 0.12f, 0.06f});
    mesh(child(head, "EyeR", {0.12f, 0.05f, 0.24f}), Shape::Sphere, kDark, {0.1f, 0.12f, 0.06f});
    mesh(child(head, "Cap", {0.f, 0.2f, 0.05f}), Shape::Sphere, kTrim, {0.6f, 0.3f, 0.62f});
    mesh(child(model, "Pack", {0.f, 1.05f, -0.33f}), Shape::Box, {0.95f, 0.6f, 0.15f, 1.f},
         {0.45f, 0.55f, 0.22f});
    SceneObject& gun = child(model, "Gun", {0.32f, 1.0f, 0.35f});
    mesh(gun, Shape::Box, kGun, {0.14f, 0.14f, 0.7f});
    // The barrel is 0.7 long and ends at 0.35, so the muzzle at 0.38 peeks out in front of it. As
    // a child of the gun it follows if the gun is moved.
    auto& muzzle = mesh(child(gun, "Muzzle", {0.f, 0.f, 0.38f}), Shape::Sphere, {1.f, 0.9f, 0.3f, 1.f},
                        {0.12f, 0.12f, 0.12f});
    muzzle.material.emissive = {0.8f, 0.6f, 0.1f};
    mesh(child(model, "ArmL", {-0.38f, 1.0f, 0.1f}), Shape::Capsule, kSuit, {0.16f, 0.22f, 0.16f});
    mesh(child(model, "BootL", {-0.15f, 0.12f, 0.05f}), Shape::Box, kBrown, {0.2f, 0.24f, 0.34f});
    mesh(child(model, "BootR", {0.15f, 0.12f, 0.05f}), Shape::Box, kBrown, {0.2f, 0.24f, 0.34f});
    mesh(child(model, "Shadow", {0.f, 0.02f, 0.f}), Shape::Cylinder, {0.f, 0.f, 0.f, 0.35f},
         {0.9f, 0.01f, 0.9f});
}

// A bar fill that grows from the bar's left end: its object sits there and its scale x is the share.
SceneObject& barFill(SceneObject& bar, const char* name, Vec4 color, float y, float height,
                     float z = -0.01f) {
    // The object sits at -0.8 and the mesh is shifted by +0.8, so scaling x keeps the left edge in
    // place. A share of 0.5 covers -0.8 to 0; a centred mesh would shrink from both ends.
    SceneObject& fill = child(bar, name, {-kBarWidth * 0.5f, y, z});
    auto& m = mesh(fill, Shape::Box, color, {kBarWidth, height, 0.02f}, {kBarWidth * 0.5f, 0.f, 0.f});
    m.material.unlit = true;
    return fill;
}

// Creates the bars above the head and gives the player and the skill controller the pointers to
// them. Both components must already be on the root.
void buildBars(SceneObject& root, game::PlayerBase& player, game::PlayerSkillController& skills) {
    SceneObject& group = child(root, "HpGroup", {0.f, 2.45f, 0.f});
    group.transform().setLocalEulerAngles({kBarTilt, 0.f, 0.f});
    auto& back = mesh(child(group, "Back"), Shape::Box, {0.05f, 0.05f, 0.08f, 0.85f},
                      {kBarWidth + 0.08f, 0.34f, 0.02f}, {0.f, -0.02f, 0.f});
    back.material.unlit = true;
    SceneObject& hp = barFill(group, "Hp", {0.25f, 0.9f, 0.3f, 1.f}, 0.f, 0.2f);
    // The shield strip spans 0.06 to 0.14 in height and so overlaps the top of the hit points,
    // which end at 0.1. Its z of -0.02 puts it in front of them; at the same depth the two would
    // flicker.
    SceneObject& shield = barFill(group, "Hudun", {0.55f, 0.85f, 1.f, 1.f}, 0.1f, 0.08f, -0.02f);
    player.hpGroup = &group;
    player.hpImg = &hp;
    player.hudunImg = &shield;
    // The fills start from the scales the player component itself holds, so the picture and its
    // stored values agree from the first frame.
    hp.transform().setLocalScale(player.hpScaleTemp);
    shield.transform().setLocalScale(player.hudunScaleTemp);

    // The power meter: three short bars under the hit points, one per power level.
    SceneObject& power = child(group, "Power", {0.f, -0.3f, 0.f});
    auto& meter = power.addComponent<game::PlayerPower>();
    const Vec4 colors[3] = {{1.f, 0.85f, 0.2f, 1.f}, {1.f, 0.55f, 0.1f, 1.f}, {1.f, 0.25f, 0.2f, 1.f}};
    SceneObject* fills[3] = {};
    // Each slot gets a third of the bar, about 0.533, so the slots start at -0.8, -0.267 and
    // 0.267.
    const float w = kBarWidth / 3.f;
    for (int i = 0; i < 3; ++i) {
        static constexpr const char* names[3] = {"Power1", "Power2", "Power3"};
        SceneObject& slot = child(power, names[i], {-kBarWidth * 0.5f + w * static_cast<float>(i), 0.f, 0.f});
        // The backing is 0.02 narrower than its slot, which leaves a thin gap between neighbours
        // and makes the three levels readable as separate bars.
        auto& slotBack = mesh(slot, Shape::Box, {0.05f, 0.05f, 0.08f, 0.85f}, {w - 0.02f, 0.16f, 0.02f},
                              {w * 0.5f, 0.f, 0.f});
        slotBack.material.unlit = true;
        // Built like barFill, with the origin at the left end. The fill covers 0.03 to 0.483
        // within a backing that covers 0.01 to 0.523, so a dark rim remains even when it is full.
        SceneObject& fill = child(slot, "Fill", {0.03f, 0.f, -0.01f});
        auto& m =
            mesh(fill, Shape::Box, colors[i], {w - 0.08f, 0.11f, 0.02f}, {(w - 0.08f) * 0.5f, 0.f, 0.f});
        m.material.unlit = true;
        m.material.emissive = Vec3{colors[i]} * 0.5f;
        // Only x is zero, so the meter starts empty and whoever fills it has to change x alone.
        fill.transform().setLocalScale({0.f, 1.f, 1.f});
        fills[i] = &fill;
    }
    meter.power1Trans = fills[0];
    meter.power2Trans = fills[1];
    meter.power3Trans = fills[2];
    skills.pPower = &meter;
}

// Gives the hero's particles their common look: unlit and additive, so that overlapping sparks
// brighten each other.
platform::ParticleEffect& particles(SceneObject& o, Vec4 color) {
    auto& p = o.addComponent<platform::ParticleEffect>();
    p.material.color = color;
    p.material.unlit = true;
    p.additive = true;
    return p;
}

void buildEffects(SceneObject& root, game::PlayerBase& player, game::PlayerSkillController& skills) {
    // Immunity: a see-through golden bubble.
    SceneObject& immune = child(root, "ImmuneEff", {0.f, 1.f, 0.f});
    auto& bubble = mesh(immune, Shape::Sphere, {1.f, 0.9f, 0.4f, 0.3f}, {2.2f, 2.4f, 2.2f});
    bubble.material.emissive = {0.5f, 0.4f, 0.1f};
    // The bubble is built once and waits inactive; the player holds the pointer needed to show and
    // hide it.
    immune.setActive(false);
    player.immuneEff = &immune;

    // Heal: green sparks rising round the body.
    SceneObject& heal = child(root, "AddHpEff");
    auto& healParts = particles(heal, {0.3f, 1.f, 0.4f, 1.f});
    // Activating the object does not start these particles by itself, so they have to be played
    // through the pointer that PlayerAddHp receives below. At 40 a second for 0.8 seconds one heal
    // gives about 32 sparks.
    healParts.playOnActivate = false;
    healParts.duration = 0.8f;
    healParts.rate = 40.f;
    healParts.shape = platform::EmitShape::Ring;
    healParts.shapeRadius = 0.7f;
    healParts.speed = {0.5f, 1.f};
    healParts.gravity = {0.f, 3.f, 0.f};
    healParts.lifetime = {0.6f, 1.f};
    healParts.size = {0.15f, 0.3f};
    // The particle system's address is kept while another component is added to the same object,
    // so this relies on components not moving in memory.
    auto& addHp = heal.addComponent<game::PlayerAddHp>();
    addHp.parti = &healParts;
    heal.setActive(false);
    player.playerAddHp = &addHp;

    // Level-up: a golden ring burst and a column of sparkles.
    SceneObject& upLv = child(root, "UpLvEff");
    auto& ring = particles(upLv, {1.f, 0.85f, 0.2f, 1.f});
    ring.bursts = {platform::ParticleBurst{0.f, 40}};
    ring.shape = platform::EmitShape::Ring;
    ring.shapeRadius = 0.3f;
    ring.speed = {4.f, 5.f};
    ring.drag = 2.f;
    ring.lifetime = {0.5f, 0.7f};
    SceneObject& column = child(upLv, "Column");
    auto& sparkle = particles(column, {1.f, 1.f, 0.6f, 1.f});
    sparkle.rate = 30.f;
    sparkle.duration = 1.2f;
    sparkle.shape = platform::EmitShape::Ring;
    sparkle.shapeRadius = 0.5f;
    sparkle.speed = {0.2f, 0.5f};
    sparkle.gravity = {0.f, 4.f, 0.f};
    auto& upLvEff = upLv.addComponent<game::PlayerUpLvEff>();
    // The column sits on a child object with its own particle system, so both systems are listed
    // for the effect to reach.
    upLvEff.partis = {&ring, &sparkle};
    upLv.setActive(false);
    player.playerUpLvEff = &upLvEff;

    // Power levels: a glowing disc at the feet per level, wider and hotter with each level.
    const Vec4 colors[3] = {{1.f, 0.85f, 0.2f, 0.35f}, {1.f, 0.55f, 0.1f, 0.35f}, {1.f, 0.25f, 0.2f, 0.35f}};
    for (int i = 0; i < 3; ++i) {
        static constexpr const char* names[3] = {"PowerEff1", "PowerEff2", "PowerEff3"};
        // The discs lie at 0.03, 0.04 and 0.05, one above the other, so that they do not flicker
        // if several are shown at once.
        SceneObject& eff = child(root, names[i], {0.f, 0.03f + 0.01f * static_cast<float>(i), 0.f});
        const float r = 1.5f + 0.5f * static_cast<float>(i);
        auto& disc = mesh(eff, Shape::Cylinder, colors[i], {r, 0.01f, r});
        disc.material.emissive = Vec3{colors[i]} * 0.6f;
        disc.material.unlit = true;
        // The disc colours have an alpha of 0.35; adding 0.65 makes the sparks fully opaque in the
        // same colour.
        auto& sparks = particles(eff, colors[i] + Vec4{0.f, 0.f, 0.f, 0.65f});
        sparks.loop = true;
        sparks.rate = 8.f + 8.f * static_cast<float>(i);
        sparks.shape = platform::EmitShape::Ring;
        // The disc's r is its width, 1.5, 2 and 2.5 by level, so half of it puts the sparks on the
        // disc's rim.
        sparks.shapeRadius = r * 0.5f;
        sparks.speed = {0.2f, 0.4f};
        sparks.gravity = {0.f, 2.5f, 0.f};
        sparks.size = {0.1f, 0.2f};
        eff.setActive(false);
        // The position in this list follows the power level, lowest first. Building the effects
        // twice for one controller would append a second set.
        skills.pEffs.push_back(&eff);
    }
}

SceneObject& buildBullet(Transform* parent) {
    setupLayers();
    SceneObject& root = SceneObject::create(game::NodePoolNameConst::BaseBullet, parent);
    root.setLayer(L::kPlayerBullet);
    // Chest high, where the enemies' bodies are; the bullet's own origin stays on the ground.
    const Vec3 chest{0.f, 0.9f, 0.f};
    // The collider and the visible streak share the chest offset. If only one of them were
    // changed, bullets would hit at a different height from where they are seen.
    root.addComponent<platform::Collider>(platform::ShapeDef::sphere(0.3f, chest));
    auto& body = root.addComponent<platform::RigidBody>();
    auto& glow = mesh(root, Shape::Sphere, {1.f, 0.95f, 0.45f, 1.f}, {0.22f, 0.22f, 0.6f}, chest);
    glow.material.emissive = {1.f, 0.8f, 0.2f};
    auto& weapon = root.addComponent<game::WeaponBase>();
    weapon.rb = &body;
    // The weapon stores the path of the hit effect, not an object, so the template registered
    // under that path must exist by the time it is loaded.
    weapon.effPrefab = kBulletHitPath;
    return root;
}

SceneObject& buildBulletHit(Transform* parent) {
    SceneObject& root = SceneObject::create(game::NodePoolNameConst::BaseBulletEffect, parent);
    auto& sparks = particles(root, {1.f, 0.75f, 0.3f, 1.f});
    sparks.bursts = {platform::ParticleBurst{0.f, 10}};
    sparks.duration = 0.3f;
    sparks.lifetime = {0.15f, 0.3f};
    sparks.speed = {3.f, 6.f};
    sparks.size = {0.15f, 0.3f};
    sparks.drag = 3.f;
    // The burst emits 10 sparks, so a limit of 16 never cuts it short and keeps each pooled effect
    // small.
    sparks.maxParticles = 16;
    auto& once = root.addComponent<game::OnceParticleBase>();
    // The sparks live at most 0.3 seconds, so the effect is finished before it goes back to the
    // pool at 0.4.
    once.autoDestroyTime = 0.4f;
    once.useNodePool = true;
    return root;
}

}  // namespace

// A glowing ring round the hero's feet, unlit so that it reads in shade and fog alike.
void buildHeroRing(SceneObject& root) {
    SceneObject& ring = child(root, "HeroRing", {0.f, 0.04f, 0.f});
    constexpr int kSegments = 24;
    constexpr float kRadius = 1.f;
    for (int i = 0; i < kSegments; ++i) {
        // The segments are 15 degrees apart, an arc of about 0.262 on this radius, so boxes 0.24
        // long nearly touch. Sine goes to x and cosine to z, so the first lies straight ahead.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(kSegments);
        SceneObject& seg = child(ring, "Segment", {kRadius * std::sin(a), 0.f, kRadius * std::cos(a)});
        // The yaw equals the segment's angle in degrees, which lays the box's long side along the
        // circle. The seventh, at 90 degrees, sits at x = 1 and its length runs along z.
        seg.transform().setLocalEulerAngles({0.f, a * 57.29578f, 0.f});
        auto& m = mesh(seg, Shape::Box, kRing, {0.24f, 0.03f, 0.1f});
        m.material.unlit = true;
        m.material.emissive = Vec3{0.6f};
    }
    // The disc is 1.9 wide, a radius of 0.95, so it fills the inside of the ring and ends beneath
    // the segments.
    auto& disc = mesh(child(ring, "Glow", {0.f, -0.01f, 0.f}), Shape::Cylinder, {1.f, 0.85f, 0.3f, 0.22f},
                      {1.9f, 0.005f, 1.9f});
    disc.material.unlit = true;
}

SceneObject& buildPlayer(Transform* parent) {
    setupLayers();
    SceneObject& root = SceneObject::create("Player", parent);
    root.setTag("Player");
    root.setLayer(L::kPlayer);
    // The capsule is 1.8 tall and centred at 0.9, so it reaches from the ground to 1.8. Its radius
    // matches the navigation agent's; change the two together, or the body and the path it is
    // given no longer fit.
    root.addComponent<platform::Collider>(platform::ShapeDef::capsule(0.45f, 1.8f, {0.f, 0.9f, 0.f}));
    platform::NavAgentSettings agent;
    agent.radius = 0.45f;
    agent.speed = 6.f;
    agent.updateRotation = false;  // the role model turns, the root does not
    agent.avoidance = false;
    root.addComponent<platform::NavAgent>(agent);

    // Both components come before the figure, the bars and the effects, because those steps write
    // their pointers into them.
    auto& skills = root.addComponent<game::PlayerSkillController>();
    auto& player = root.addComponent<game::PlayerBase>();
    player.playerSkillController = &skills;

    SceneObject& role = child(root, "Role");
    SceneObject& model = child(role, "Model");
    buildFigure(model);
    buildHeroRing(root);
    auto& animator = role.addComponent<platform::Animator>();
    animator.setController(roleAnimator());
    // The poses go to Model while the turning is applied to Role. With one shared transform each
    // would overwrite the other's rotation.
    animator.setPoseTarget(&model.transform());
    auto& animCtl = role.addComponent<game::PlayerAnimCtl>();
    animCtl.anim = &animator;
    player.playerAnimCtl = &animCtl;
    player.playerTransCtl = &role;
    // The figure's front is +z, so half a turn makes the hero start out facing -z.
    role.transform().setLocalEulerAngles({0.f, 180.f, 0.f});

    // The pick-up range needs an object of its own, because a layer applies to a whole object: the
    // body stays on the player layer while this sphere of radius 3 meets only experience and
    // coins.
    SceneObject& pickUp = child(root, "PickUp");
    pickUp.setLayer(kPickUpLayer);
    player.pickUpCollider = &pickUp.addComponent<platform::Collider>(platform::ShapeDef::sphere(3.f));
    auto& collector = pickUp.addComponent<game::ExpCollector>();
    collector.playerTrans = &root;

    buildBars(root, player, skills);
    // The bars are drawn over the scenery and the crowd: the hero's state always shows.
    if (Transform* bars = root.transform().find("HpGroup")) {
        std::vector<MeshRenderer*> parts;
        // Collects the meshes of the whole group, the power meter's included, so buildBars must
        // have finished. Meshes added to the group later would not be drawn on top.
        bars->object().getComponentsInChildren<MeshRenderer>(parts, true);
        for (MeshRenderer* m : parts) m->drawOnTop = true;
    }
    buildEffects(root, player, skills);
    return root;
}

// Gives other code the bare figure, without the components, bars and effects of a playable hero.
void buildHeroFigure(SceneObject& model) {
    buildFigure(model);
}

// Has to run before a player or a bullet is requested by path. The hit effect is registered here
// too, since each bullet refers to it.
void registerPlayerContent() {
    platform::Templates::registerTemplate(
        kPlayerPath, [](Transform* parent) -> SceneObject& { return buildPlayer(parent); });
    platform::Templates::registerTemplate(kBulletPath, buildBullet);
    platform::Templates::registerTemplate(kBulletHitPath, buildBulletHit);
}

}  // namespace content
