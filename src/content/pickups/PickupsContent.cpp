/*
 * Builds the pickups out of primitive shapes and registers each builder under the path its
 * template is looked up by. A pickup's builder creates a root with a layer and a sphere collider,
 * hangs the visible parts on it and adds the game component; the blast has no collider and only
 * plays particles. The battle props and the power-ups take their pad and sparkle from propRoot and
 * their kind from propsOf, while the experience crystal, the coin and the chest set up their own
 * roots. registerPickupsContent has to run before one of these paths is asked for.
 */
#include "content/pickups/PickupsContent.h"
#include "content/Build.h"

#include <string>

#include "content/GameLayers.h"
#include "content/Palette.h"
#include "core/Consts.h"
#include "enemies/EnemyEffects.h"
#include "pickups/Coin.h"
#include "pickups/Exp.h"
#include "pickups/Props.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/WorldText.h"

namespace content {
namespace {

using platform::MeshRenderer;
using platform::SceneObject;
using platform::Shape;
using platform::Transform;
using platform::Vec3;
using platform::Vec4;
namespace L = content::GameLayers;

constexpr const char* kExpPath = "Prefabs/Common/ExpPrefab";

// A cyan crystal standing on its point, glowing so that it reads on any ground.
SceneObject& buildExp(Transform* parent) {
    SceneObject& root = SceneObject::create(game::NodePoolNameConst::EXP, parent);
    root.setLayer(L::kExp);
    // The collider hangs on the upright root and not on the tilted crystal, so its offset stays a
    // plain height. Its radius of 0.45 is well beyond the 0.32 box, which makes the pickup easier
    // to touch than it looks.
    root.addComponent<platform::Collider>(platform::ShapeDef::sphere(0.45f, {0.f, 0.4f, 0.f}));
    SceneObject& gem = child(root, "Crystal", {0.f, 0.45f, 0.f}, {45.f, 0.f, 45.f});
    mesh(gem, Shape::Box, {0.25f, 0.9f, 1.f, 1.f}, Vec3{0.32f}, Vec3{0.f}, {0.1f, 0.5f, 0.7f});
    // The core shares the crystal's centre at 0.45 and, at 0.12 against 0.32, fits inside it. It
    // alone asks for a ground shadow, so the two meshes do not each draw one.
    auto& core =
        mesh(root, Shape::Sphere, {0.3f, 0.95f, 1.f, 1.f}, Vec3{0.12f}, {0.f, 0.45f, 0.f}, {0.4f, 0.9f, 1.f});
    core.groundShadow = true;
    root.addComponent<game::Exp>();
    return root;
}

// A fat gold coin on its edge, turned to face the camera's side.
SceneObject& buildCoin(Transform* parent) {
    SceneObject& root = SceneObject::create(game::NodePoolNameConst::Coin, parent);
    root.setLayer(L::kCoin);
    root.addComponent<platform::Collider>(platform::ShapeDef::sphere(0.5f, {0.f, 0.45f, 0.f}));
    // A cylinder's axis points up, so 90 degrees about x are needed to stand the coin on its edge.
    SceneObject& disc = child(root, "Disc", {0.f, 0.5f, 0.f}, {90.f, 0.f, 20.f});
    mesh(disc, Shape::Cylinder, {1.f, 0.8f, 0.15f, 1.f}, {0.6f, 0.12f, 0.6f}, Vec3{0.f}, {0.6f, 0.4f, 0.f})
        .groundShadow = true;
    // The inner face is 0.14 thick against the disc's 0.12, so it stands out 0.01 on both sides.
    // With equal thickness the two faces would share a plane and flicker.
    mesh(disc, Shape::Cylinder, {1.f, 0.95f, 0.5f, 1.f}, {0.38f, 0.14f, 0.38f}, Vec3{0.f},
         {0.5f, 0.45f, 0.1f});
    root.addComponent<game::Coin>();
    return root;
}

// Every prop stands on a glowing pad in its own colour, with a sign of its effect above it.
SceneObject& propRoot(Transform* parent, const char* name, Vec4 color) {
    SceneObject& root = SceneObject::create(name, parent);
    root.setLayer(L::kProps);
    root.addComponent<platform::Collider>(platform::ShapeDef::sphere(0.8f, {0.f, 0.5f, 0.f}));
    // The pad glows with half its own colour: the green 0.3, 0.95, 0.35 of the healing prop gives
    // 0.15, 0.475, 0.175.
    const Vec3 glow{color.x * 0.5f, color.y * 0.5f, color.z * 0.5f};
    // Half of the 0.08 height is the 0.04 offset, so the pad rests on the ground at the root's
    // origin.
    mesh(root, Shape::Cylinder, color, {1.1f, 0.08f, 1.1f}, {0.f, 0.04f, 0.f}, glow).groundShadow = true;
    // The upward gravity lifts the sparks off the pad. Six a second living 0.6 to 1 second keep
    // about five in the air, which stays cheap with many props lying about.
    auto& sparkle = root.addComponent<platform::ParticleEffect>();
    sparkle.loop = true;
    sparkle.rate = 6.f;
    sparkle.lifetime = {0.6f, 1.f};
    sparkle.speed = {0.4f, 0.9f};
    sparkle.size = {0.08f, 0.16f};
    sparkle.shape = platform::EmitShape::Ring;
    sparkle.shapeRadius = 0.5f;
    sparkle.gravity = {0.f, 1.2f, 0.f};
    sparkle.additive = true;
    sparkle.material.color = color;
    sparkle.material.unlit = true;
    return root;
}

// Adds the prop component and stamps its kind. T defaults to the plain base; a prop that needs
// fields of its own names its class and gets it back typed. The kind is written after the
// component is added, so T's constructor cannot read it.
template <typename T = game::PropsBase>
T& propsOf(SceneObject& root, game::PropsType kind) {
    T& p = root.addComponent<T>();
    p.pType = kind;
    return p;
}

SceneObject& buildAddHp(Transform* parent) {
    SceneObject& root = propRoot(parent, "Props_AddHp", {0.3f, 0.95f, 0.35f, 1.f});
    SceneObject& sign = child(root, "Cross", {0.f, 0.8f, 0.f});
    const Vec4 white{0.95f, 1.f, 0.95f, 1.f};
    mesh(sign, Shape::Box, white, {0.22f, 0.7f, 0.22f}, Vec3{0.f}, {0.3f, 0.5f, 0.3f});
    mesh(sign, Shape::Box, white, {0.7f, 0.22f, 0.22f}, Vec3{0.f}, {0.3f, 0.5f, 0.3f});
    propsOf(root, game::PropsType::ADD_HP);
    return root;
}

SceneObject& buildGetExp(Transform* parent) {
    SceneObject& root = propRoot(parent, "Props_GetExp", {0.3f, 0.8f, 1.f, 1.f});
    SceneObject& magnet = child(root, "Magnet", {0.f, 0.8f, 0.f});
    // The sign mirrors one leg to both sides. A leg spans -0.25 to 0.35 in height and its steel
    // tip -0.375 to -0.225, so they overlap and leave no gap. The bridge below is 0.7 wide because
    // the legs' outer faces lie at 0.25 + 0.1 on each side.
    for (float s : {-1.f, 1.f}) {
        mesh(magnet, Shape::Box, Palette::kMagnetRed, {0.2f, 0.6f, 0.2f}, {s * 0.25f, 0.05f, 0.f});
        mesh(magnet, Shape::Box, Palette::kSteel, {0.2f, 0.15f, 0.2f}, {s * 0.25f, -0.3f, 0.f});
    }
    mesh(magnet, Shape::Box, Palette::kMagnetRed, {0.7f, 0.2f, 0.2f}, {0.f, 0.35f, 0.f});
    propsOf(root, game::PropsType::GET_EXP);
    return root;
}

SceneObject& buildBoom(Transform* parent) {
    SceneObject& root = propRoot(parent, "Props_Boom", {1.f, 0.45f, 0.1f, 1.f});
    SceneObject& bomb = child(root, "Bomb", {0.f, 0.75f, 0.f});
    mesh(bomb, Shape::Sphere, {0.12f, 0.12f, 0.14f, 1.f}, Vec3{0.75f});
    mesh(bomb, Shape::Cylinder, {0.5f, 0.45f, 0.4f, 1.f}, {0.15f, 0.25f, 0.15f}, {0.f, 0.45f, 0.f});
    mesh(bomb, Shape::Sphere, {1.f, 0.8f, 0.2f, 1.f}, Vec3{0.15f}, {0.f, 0.62f, 0.f}, {1.f, 0.6f, 0.1f});
    // The countdown label is a child of the root, not of the bomb, so its height of 1.6 counts
    // from the ground. It starts inactive and has to be switched on before the text shows.
    SceneObject& label = child(root, "BoomTimer", {0.f, 1.6f, 0.f});
    auto& text = label.addComponent<platform::WorldText>();
    text.color = {1.f, 0.35f, 0.2f, 1.f};
    text.fontSize = 48.f;
    text.setText("3");
    label.setActive(false);
    // The bomb needs its own component class because that class holds the pointer to the label.
    // The label belongs to the same object tree, so the pointer is good only as long as that child
    // exists.
    auto& boom = propsOf<game::Props_Boom>(root, game::PropsType::BOOM);
    boom.boomTimerText = &text;
    return root;
}

SceneObject& buildShield(Transform* parent) {
    SceneObject& root = propRoot(parent, "Props_Shield", {0.6f, 0.7f, 0.9f, 1.f});
    SceneObject& shield = child(root, "Shield", {0.f, 0.85f, 0.f}, {90.f, 0.f, 0.f});
    // The same trick as on the coin: the gold boss is 0.14 thick against 0.12, so it shows on both
    // faces of the plate.
    mesh(shield, Shape::Cylinder, {0.55f, 0.65f, 0.85f, 1.f}, {0.75f, 0.12f, 0.75f}, Vec3{0.f},
         {0.15f, 0.2f, 0.3f});
    mesh(shield, Shape::Cylinder, {0.95f, 0.85f, 0.3f, 1.f}, {0.3f, 0.14f, 0.3f}, Vec3{0.f},
         {0.3f, 0.25f, 0.f});
    propsOf(root, game::PropsType::Shield);
    return root;
}

SceneObject& buildImmune(Transform* parent) {
    SceneObject& root = propRoot(parent, "Props_Immune", {1.f, 0.9f, 0.3f, 1.f});
    SceneObject& star = child(root, "Star", {0.f, 0.85f, 0.f});
    const Vec4 gold{1.f, 0.9f, 0.35f, 1.f};
    // Two square plates, one turned by 45 degrees in its own plane, together give a star with
    // eight points.
    for (float a : {0.f, 45.f}) {
        SceneObject& arm = child(star, "Arm", Vec3{0.f}, {0.f, 0.f, a});
        mesh(arm, Shape::Box, gold, {0.55f, 0.55f, 0.18f}, Vec3{0.f}, {0.6f, 0.5f, 0.1f});
    }
    propsOf(root, game::PropsType::Immune);
    return root;
}

// A power-up: a pad in its own colour with a tall glowing crystal, taller than the props' signs
// so that it reads as something better. Its kind is set when it is placed.
SceneObject& buildPowerUp(Transform* parent, const char* name, Vec4 color, game::PropsType kind) {
    SceneObject& root = propRoot(parent, name, color);
    SceneObject& gem = child(root, "Crystal", {0.f, 1.f, 0.f}, {45.f, 0.f, 45.f});
    // The crystal glows at 0.8 of its colour, while the pad from propRoot has 0.5, so the eye goes
    // to the crystal first.
    const Vec3 glow{color.x * 0.8f, color.y * 0.8f, color.z * 0.8f};
    mesh(gem, Shape::Box, color, Vec3{0.5f}, Vec3{0.f}, glow);
    mesh(root, Shape::Cylinder, {1.f, 1.f, 1.f, 0.8f}, {0.12f, 0.6f, 0.12f}, {0.f, 0.35f, 0.f}, glow);
    // The kind comes from the look table through the registered builder, so it is already set when
    // the finished object is returned.
    propsOf(root, kind);
    return root;
}

// A chest: a wooden box with gold bands and a glowing lid seam.
SceneObject& buildChest(Transform* parent) {
    // The chest does without propRoot, so it has no pad and no sparkle, and its collider is a
    // little larger, 0.9 against 0.8.
    SceneObject& root = SceneObject::create("Chest", parent);
    root.setLayer(L::kProps);
    root.addComponent<platform::Collider>(platform::ShapeDef::sphere(0.9f, {0.f, 0.5f, 0.f}));
    mesh(root, Shape::Box, {0.55f, 0.32f, 0.14f, 1.f}, {1.1f, 0.7f, 0.75f}, {0.f, 0.35f, 0.f}).groundShadow =
        true;
    // The box below ends at 0.7 and the lid runs from 0.68 to 0.96, so they overlap slightly. The
    // lid is also 0.04 wider and deeper, which keeps their sides from sharing a plane.
    mesh(root, Shape::Box, {0.62f, 0.38f, 0.18f, 1.f}, {1.14f, 0.28f, 0.79f}, {0.f, 0.82f, 0.f});
    for (float x : {-0.35f, 0.35f})
        mesh(root, Shape::Box, Palette::kGold, {0.12f, 1.02f, 0.82f}, {x, 0.5f, 0.f}, {0.4f, 0.3f, 0.f});
    // The seam covers 0.665 to 0.715, right across the joint, and at 1.16 it is wider than the
    // lid's 1.14, or it would be hidden inside the wood.
    mesh(root, Shape::Box, {1.f, 0.9f, 0.4f, 1.f}, {1.16f, 0.05f, 0.81f}, {0.f, 0.69f, 0.f},
         {1.f, 0.8f, 0.2f});
    root.addComponent<game::Chest>();
    return root;
}

// The bomb's blast: a fireball burst and a ring of smoke; it returns itself to the pool.
SceneObject& buildBoomEff(Transform* parent) {
    SceneObject& root = SceneObject::create(game::NodePoolNameConst::Props_Eff_Boom, parent);
    auto& fire = root.addComponent<platform::ParticleEffect>();
    fire.duration = 0.8f;
    fire.bursts = {{0.f, 60}};
    fire.lifetime = {0.35f, 0.7f};
    fire.speed = {6.f, 12.f};
    fire.size = {0.6f, 1.2f};
    fire.drag = 2.5f;
    fire.shape = platform::EmitShape::Hemisphere;
    fire.shapeRadius = 0.8f;
    fire.additive = true;
    fire.material.color = {1.f, 0.55f, 0.15f, 1.f};
    fire.material.unlit = true;
    SceneObject& smoke = child(root, "Smoke");
    auto& ring = smoke.addComponent<platform::ParticleEffect>();
    ring.duration = 0.8f;
    ring.bursts = {{0.f, 40}};
    ring.lifetime = {0.6f, 1.f};
    ring.speed = {8.f, 10.f};
    ring.size = {0.8f, 1.4f};
    ring.drag = 3.f;
    ring.shape = platform::EmitShape::Ring;
    ring.shapeRadius = 1.f;
    ring.material.color = {0.35f, 0.32f, 0.3f, 0.8f};
    auto& once = root.addComponent<game::OnceParticleBase>();
    // Both bursts fire at time zero and the longest-lived smoke lasts 1 second, so at 1.2 seconds
    // nothing is left to cut off. Raise this along with the lifetimes.
    once.autoDestroyTime = 1.2f;
    once.useNodePool = true;
    return root;
}

}  // namespace

void registerPickupsContent() {
    using platform::Templates::registerTemplate;
    registerTemplate(kExpPath, buildExp);
    registerTemplate(game::PathConst::Coin, buildCoin);
    const std::string base(game::PathConst::PropsPathBase);
    registerTemplate(base + "Props_AddHp", buildAddHp);
    registerTemplate(base + "Props_GetExp", buildGetExp);
    registerTemplate(base + "Props_Boom", buildBoom);
    registerTemplate(base + "Props_Shield", buildShield);
    registerTemplate(base + "Props_Immune", buildImmune);
    registerTemplate(game::PathConst::Prop_Boom_Eff, buildBoomEff);
    struct PowerUpLook {
        game::PropsType kind;
        Vec4 color;
    };
    // One row per power-up. A new row is enough to register another one, provided propsTypeName
    // gives its kind a name that no other row has, since the path is made from it.
    static constexpr PowerUpLook kLooks[] = {{game::PropsType::Multi, {1.f, 0.55f, 0.2f, 1.f}},
                                             {game::PropsType::Through, {0.6f, 0.4f, 1.f, 1.f}},
                                             {game::PropsType::Split, {0.3f, 1.f, 0.75f, 1.f}},
                                             {game::PropsType::AttackSpeed, {1.f, 0.95f, 0.3f, 1.f}},
                                             {game::PropsType::MoveSpeed, {0.35f, 0.75f, 1.f, 1.f}},
                                             {game::PropsType::Attack, {1.f, 0.3f, 0.35f, 1.f}}};
    for (const PowerUpLook& look : kLooks) {
        const std::string name = std::string("PowerUp_") + game::propsTypeName(look.kind);
        const PowerUpLook l = look;
        // The builder runs long after this loop has ended, so it captures the name and the look by
        // value. References would dangle, and c_str() below would point into a destroyed string.
        registerTemplate(base + name, [name, l](Transform* parent) -> SceneObject& {
            return buildPowerUp(parent, name.c_str(), l.color, l.kind);
        });
    }
    registerTemplate(base + "Chest", buildChest);
}

}  // namespace content
