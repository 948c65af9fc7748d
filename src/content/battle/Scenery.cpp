/*
 * Keeps one current chapter look and builds the ground tile, the small decorations, the rocks and
 * the trees from coloured basic shapes in it. wearChapterLook fills the look from the design table
 * and sets the renderer's light and fog; the builders read the look as they run, so it has to be
 * called before them. The look gives the ground and glow colours itself, while its set picks a row
 * of fixed colours and the form of the rock or tree. Nothing here recolours objects built earlier
 * when the chapter changes. Rocks and trees for battle add an obstacle and camera fading to the
 * models they share with the stage props.
 */
#include "content/battle/Scenery.h"

#include <array>
#include <string>
#include <vector>

#include "content/Build.h"
#include "core/PlayerData.h"
#include "data/ConfigManagers.h"
#include "platform/nav/Nav.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Render.h"

namespace content {

using platform::MeshRenderer;
using platform::SceneObject;
using platform::Shape;
using platform::Transform;
using platform::Vec3;
using platform::Vec4;

namespace {

// The order matters twice: the number of a set is its row in kSets, and wearChapterLook casts a
// position in ChapterLookCfg::kSceneries straight to it. A new set has to take the same place in
// all three.
enum class Set { Forest, Wastes, Marsh, Canyon, Plateau, Ruins, Dunes, Hive };

// The colours a set's small things wear (the table gives the ground, the light and the glow).
struct SetColours {
    Vec4 blade;   // grass, reeds, tufts
    Vec4 stone;   // pebbles and boulders
    Vec4 stone2;  // the boulder's chip, a second stone
    Vec4 trunk;
    Vec4 crown;  // the big plant's body
    Vec4 crown2;
};

// One row per Set in the enum's order, with the columns in SetColours' field order. Nothing names
// the rows, so swapping two would silently swap the colours of two sets.
constexpr std::array<SetColours, 8> kSets{{
    {{0.30f, 0.55f, 0.22f, 1.f},
     {0.52f, 0.55f, 0.50f, 1.f},
     {0.40f, 0.48f, 0.36f, 1.f},
     {0.40f, 0.28f, 0.18f, 1.f},
     {0.14f, 0.40f, 0.20f, 1.f},
     {0.20f, 0.50f, 0.26f, 1.f}},
    {{0.46f, 0.42f, 0.36f, 1.f},
     {0.22f, 0.21f, 0.21f, 1.f},
     {0.30f, 0.28f, 0.27f, 1.f},
     {0.16f, 0.13f, 0.12f, 1.f},
     {0.20f, 0.17f, 0.15f, 1.f},
     {0.26f, 0.22f, 0.20f, 1.f}},
    {{0.62f, 0.72f, 0.62f, 1.f},
     {0.66f, 0.74f, 0.80f, 1.f},
     {0.55f, 0.80f, 0.95f, 1.f},
     {0.28f, 0.24f, 0.22f, 1.f},
     {0.82f, 0.90f, 0.96f, 1.f},
     {0.94f, 0.97f, 1.f, 1.f}},
    {{0.72f, 0.56f, 0.30f, 1.f},
     {0.56f, 0.30f, 0.18f, 1.f},
     {0.46f, 0.26f, 0.16f, 1.f},
     {0.42f, 0.24f, 0.14f, 1.f},
     {0.66f, 0.36f, 0.20f, 1.f},
     {0.52f, 0.28f, 0.16f, 1.f}},
    {{0.30f, 0.52f, 0.50f, 1.f},
     {0.26f, 0.28f, 0.32f, 1.f},
     {0.34f, 0.36f, 0.42f, 1.f},
     {0.20f, 0.22f, 0.26f, 1.f},
     {0.30f, 0.33f, 0.40f, 1.f},
     {0.40f, 0.44f, 0.52f, 1.f}},
    {{0.40f, 0.30f, 0.48f, 1.f},
     {0.42f, 0.40f, 0.46f, 1.f},
     {0.34f, 0.32f, 0.38f, 1.f},
     {0.46f, 0.44f, 0.50f, 1.f},
     {0.52f, 0.50f, 0.56f, 1.f},
     {0.40f, 0.38f, 0.44f, 1.f}},
    {{0.78f, 0.66f, 0.34f, 1.f},
     {0.78f, 0.50f, 0.32f, 1.f},
     {0.66f, 0.40f, 0.26f, 1.f},
     {0.30f, 0.52f, 0.26f, 1.f},
     {0.28f, 0.56f, 0.30f, 1.f},
     {0.36f, 0.64f, 0.36f, 1.f}},
    {{0.56f, 0.20f, 0.26f, 1.f},
     {0.30f, 0.18f, 0.20f, 1.f},
     {0.44f, 0.22f, 0.26f, 1.f},
     {0.26f, 0.14f, 0.16f, 1.f},
     {0.48f, 0.26f, 0.24f, 1.f},
     {0.60f, 0.34f, 0.30f, 1.f}},
}};

// The defaults are the forest look. They stay in force field by field wherever the table gives no
// usable colour.
struct Look {
    int chapter = 1;
    Set set = Set::Forest;
    Vec4 ground{0.38f, 0.52f, 0.27f, 1.f};
    Vec4 groundEdge{0.33f, 0.46f, 0.23f, 1.f};
    Vec3 accent{0.75f, 0.35f, 0.95f};
};

// The one look shared by all the builders. It is created on first use, so a builder that runs
// before wearChapterLook gets chapter 1 in the forest's colours.
Look& look() {
    static Look l;
    return l;
}

// Takes a table colour only when it has exactly three numbers; an empty or four-number list gives
// the fallback instead of a read past the end.
Vec3 rgb(const std::vector<float>& c, Vec3 fallback) {
    return c.size() == 3 ? Vec3{c[0], c[1], c[2]} : fallback;
}

const SetColours& colours() {
    return kSets[static_cast<std::size_t>(look().set)];
}

// The turn goes on a child at the root's origin and the offset on the mesh inside it, so a turned
// part swings about the root's foot and not about its own middle.
SceneObject& part(SceneObject& parent, const char* name, Shape shape, Vec4 color, Vec3 scale, Vec3 offset,
                  Vec3 euler = Vec3{0.f}) {
    SceneObject& o = child(parent, name, Vec3{0.f}, euler);
    mesh(o, shape, color, scale, offset);
    return o;
}

// A small glowing mark in the chapter's accent colour (embers, crystals, runes, spores).
void glow(SceneObject& parent, const char* name, Shape shape, Vec3 scale, Vec3 offset,
          Vec3 euler = Vec3{0.f}) {
    // Read at build time. The mark also gives off 0.7 of this colour as its own light: the default
    // accent of 0.75, 0.35, 0.95 glows with about 0.53, 0.25, 0.67.
    const Vec3 a = look().accent;
    SceneObject& o = child(parent, name, Vec3{0.f}, euler);
    mesh(o, shape, Vec4{a, 1.f}, scale, offset, a * 0.7f);
}

// Marks only the renderers that exist at the time of the call, so it must run after the model is
// complete; a part added later would stay solid.
void seeThroughWhenCovering(SceneObject& root) {
    std::vector<MeshRenderer*> parts;
    root.getComponentsInChildren<MeshRenderer>(parts, true);
    for (MeshRenderer* m : parts) m->fadeWhenCovering = true;
}

void hole(SceneObject& root, float radius) {
    platform::NavObstacleShape h;
    h.cylinder = true;
    h.radius = radius;
    root.addComponent<platform::NavObstacle>(h);
}

}  // namespace

void wearChapterLook(int chapter) {
    Look l;
    l.chapter = chapter;
    platform::RenderSettings& r = platform::Render::settings();
    // Back to the defaults first, so that the last chapter's fog and light don't linger when this
    // one has no row or a bad colour. It resets the other render settings too, so a caller's own
    // changes belong after this call.
    r = platform::RenderSettings{};
    if (const data::ChapterLookCfg* row = data::ChapterLookCfgMgr::Instance().GetDataByID(chapter)) {
        // The scenery name is matched by its position: the name at index 2 gives Marsh. A name
        // that isn't in the list leaves the forest.
        for (std::size_t i = 0; i < std::size(data::ChapterLookCfg::kSceneries); ++i)
            if (row->Scenery == data::ChapterLookCfg::kSceneries[i]) l.set = static_cast<Set>(i);
        l.ground = Vec4{rgb(row->Ground, Vec3{l.ground}), 1.f};
        l.groundEdge = Vec4{rgb(row->GroundEdge, Vec3{l.groundEdge}), 1.f};
        l.accent = rgb(row->Accent, l.accent);
        // Background and fog share one colour, so distant ground fades into the sky without a
        // visible edge.
        r.clearColor = r.fogColor = rgb(row->Sky, r.clearColor);
        // Unlike the colours, the fog distances have no fallback: whatever the row holds replaces
        // the defaults.
        r.fogStart = row->FogStart;
        r.fogEnd = row->FogEnd;
        r.lightColor = rgb(row->Light, r.lightColor);
        r.ambient = rgb(row->Ambient, r.ambient);
    }
    // Stored even when the table has no row, so chapterLookNow returns the chapter that was asked
    // for, not the one whose colours are shown.
    look() = l;
}

int chapterLookNow() {
    return look().chapter;
}

// With chapter 5 saved, a replay of 3 gives 3, while 0 or 6 gives 5. A replay below 1 therefore
// serves as "no replay".
int battleChapter(int replay) {
    const int saved = game::PlayerData::Instance().GameLv();
    return replay >= 1 && replay <= saved ? replay : saved;
}

SceneObject& buildTile(Transform* parent) {
    // The ground with a faint darker seam, so the player sees the ground pass by.
    SceneObject& root = SceneObject::create("PlaneBase1", parent);
    const Vec4 g = look().ground, e = look().groundEdge;
    part(root, "Grass", Shape::Plane, g, Vec3{kTileWidth, 1.f, kTileWidth}, Vec3{0.f});
    // Centre line of an edge strip: 60 * 0.5 - 0.06 = 29.94. A strip 0.12 wide then runs from
    // 29.88 to 30, flush with the tile's border, and two neighbouring tiles show a seam of 0.24.
    const float h = kTileWidth * 0.5f - 0.06f;
    // The strips lie 0.005 above the ground plane; at the same height the two surfaces would
    // flicker through each other.
    part(root, "EdgeN", Shape::Plane, e, Vec3{kTileWidth, 1.f, 0.12f}, Vec3{0.f, 0.005f, h});
    part(root, "EdgeS", Shape::Plane, e, Vec3{kTileWidth, 1.f, 0.12f}, Vec3{0.f, 0.005f, -h});
    part(root, "EdgeE", Shape::Plane, e, Vec3{0.12f, 1.f, kTileWidth}, Vec3{h, 0.005f, 0.f});
    part(root, "EdgeW", Shape::Plane, e, Vec3{0.12f, 1.f, kTileWidth}, Vec3{-h, 0.005f, 0.f});
    return root;
}

SceneObject& buildGrass(Transform* parent) {
    SceneObject& root = SceneObject::create("Grass", parent);
    const Vec4 c = colours().blade;
    const Shape blade = look().set == Set::Marsh ? Shape::Cylinder : Shape::Cone;
    const float tall = look().set == Set::Marsh ? 1.6f : 1.f;  // reeds stand taller
    // Height and offset both grow with tall, which keeps the foot on the ground: a reed is 0.96
    // high with its middle at 0.48.
    part(root, "Blade1", blade, c, Vec3{0.18f, 0.6f * tall, 0.18f}, Vec3{0.f, 0.3f * tall, 0.f});
    // The factor darkens the colour but scales alpha as well; adding 0.1 brings alpha back to 0.9
    // + 0.1 = 1, so the blade stays opaque.
    part(root, "Blade2", blade, c * 0.9f + Vec4{0.f, 0.f, 0.f, 0.1f}, Vec3{0.14f, 0.45f * tall, 0.14f},
         Vec3{0.18f, 0.22f * tall, 0.08f});
    part(root, "Blade3", blade, c, Vec3{0.14f, 0.5f * tall, 0.14f}, Vec3{-0.15f, 0.25f * tall, -0.1f});
    return root;
}

SceneObject& buildPebble(Transform* parent) {
    SceneObject& root = SceneObject::create("Pebble", parent);
    // Half its height is 0.11 but its middle is at 0.08, so the stone sits 0.03 deep in the
    // ground.
    part(root, "Stone", Shape::Sphere, colours().stone, Vec3{0.5f, 0.22f, 0.38f}, Vec3{0.f, 0.08f, 0.f});
    return root;
}

SceneObject& buildFlower(Transform* parent) {
    // A small glowing thing of the chapter: a mutant bloom, an ember, an ice bud, a spark.
    SceneObject& root = SceneObject::create("Flower", parent);
    // Alpha is made up again after the darkening: 0.8 + 0.2 = 1. The stem ends at 0.5, inside the
    // bloom, whose underside is at 0.44.
    part(root, "Stem", Shape::Cylinder, colours().blade * 0.8f + Vec4{0.f, 0.f, 0.f, 0.2f},
         Vec3{0.05f, 0.5f, 0.05f}, Vec3{0.f, 0.25f, 0.f});
    glow(root, "Bloom", Shape::Sphere, Vec3{0.22f}, Vec3{0.f, 0.55f, 0.f});
    return root;
}

namespace {

// Sets without a case of their own get the plain boulder from the default branch. treeModel has no
// such branch, so a new set would get a rock but an empty tree until a case is added there.
void rockModel(SceneObject& root) {
    const SetColours& c = colours();
    switch (look().set) {
        case Set::Marsh:  // an ice block, tilted
            part(root, "Boulder", Shape::Box, c.stone2, Vec3{2.2f, 1.5f, 1.8f}, Vec3{0.f, 0.6f, 0.f},
                 {8.f, 25.f, 6.f});
            part(root, "Chip", Shape::Box, c.crown2, Vec3{0.9f, 0.9f, 0.8f}, Vec3{1.2f, 0.35f, 0.6f},
                 {0.f, -20.f, 12.f});
            break;
        case Set::Ruins:  // a fallen block with a rune
            part(root, "Boulder", Shape::Box, c.stone, Vec3{2.4f, 1.2f, 1.6f}, Vec3{0.f, 0.6f, 0.f},
                 {0.f, 18.f, 0.f});
            part(root, "Chip", Shape::Box, c.stone2, Vec3{0.9f, 0.6f, 0.8f}, Vec3{1.3f, 0.3f, 0.7f});
            // Has the block's turn of 18 degrees so that the two stay aligned. The block's top is
            // at 1.2 and the rune spans 1.18 to 1.26, so it shows just above the stone.
            glow(root, "Rune", Shape::Box, Vec3{0.9f, 0.08f, 0.5f}, Vec3{0.f, 1.22f, 0.f}, {0.f, 18.f, 0.f});
            break;
        case Set::Hive:  // a clutch of egg sacs
            part(root, "Boulder", Shape::Sphere, c.crown, Vec3{1.8f, 1.4f, 1.6f}, Vec3{0.f, 0.6f, 0.f});
            part(root, "Chip", Shape::Sphere, c.crown2, Vec3{1.1f, 0.9f, 1.0f}, Vec3{1.1f, 0.4f, 0.5f});
            part(root, "Chip2", Shape::Sphere, c.crown2, Vec3{0.9f, 0.8f, 0.9f}, Vec3{-0.9f, 0.35f, 0.6f});
            glow(root, "Eye", Shape::Sphere, Vec3{0.4f}, Vec3{0.f, 1.25f, 0.3f});
            break;
        default: {  // a boulder and a chip; embers in the ashes, a crystal on the plateau
            const bool flat = look().set == Set::Canyon || look().set == Set::Dunes;
            // The middle stays at 0.5 for both heights: the flat boulder tops out at 1.05, the
            // usual one at 1.25 with more of it sunk in the ground.
            part(root, "Boulder", Shape::Sphere, c.stone, Vec3{2.4f, flat ? 1.1f : 1.5f, 2.0f},
                 Vec3{0.f, 0.5f, 0.f});
            part(root, "Chip", Shape::Box, c.stone2, Vec3{0.8f, 0.6f, 0.7f}, Vec3{1.1f, 0.25f, 0.5f});
            if (look().set == Set::Wastes) {
                glow(root, "Ember1", Shape::Sphere, Vec3{0.35f}, Vec3{-0.7f, 0.15f, 0.9f});
                glow(root, "Ember2", Shape::Sphere, Vec3{0.25f}, Vec3{0.9f, 0.1f, -0.8f});
            } else if (look().set == Set::Plateau) {
                // The turn is about the root's foot, so it also carries the crystal sideways: its
                // middle moves from -0.3, 1.5 to about -0.65, 1.38.
                glow(root, "Crystal", Shape::Cone, Vec3{0.4f, 1.4f, 0.4f}, Vec3{-0.3f, 1.5f, 0.f},
                     {0.f, 0.f, 14.f});
            } else if (look().set == Set::Forest) {
                glow(root, "Spore", Shape::Sphere, Vec3{0.3f, 0.18f, 0.3f}, Vec3{-0.9f, 0.1f, 0.8f});
            }
            break;
        }
    }
}

void treeModel(SceneObject& root) {
    const SetColours& c = colours();
    switch (look().set) {
        case Set::Forest:  // a pine grown odd: a second crown askew, glowing spores
        case Set::Marsh:   // a frosted pine
            // The pieces overlap so that no gap shows: the trunk ends at 1.6, the crown spans 1.5
            // to 4.3 and the top 3.0 to 5.0.
            part(root, "Trunk", Shape::Cylinder, c.trunk, Vec3{0.45f, 1.6f, 0.45f}, Vec3{0.f, 0.8f, 0.f});
            part(root, "Crown", Shape::Cone, c.crown, Vec3{2.4f, 2.8f, 2.4f}, Vec3{0.f, 2.9f, 0.f});
            part(root, "Top", Shape::Cone, c.crown2, Vec3{1.7f, 2.0f, 1.7f}, Vec3{0.f, 4.0f, 0.f});
            if (look().set == Set::Forest) {
                glow(root, "Spore1", Shape::Sphere, Vec3{0.3f}, Vec3{0.9f, 2.4f, 0.6f});
                glow(root, "Spore2", Shape::Sphere, Vec3{0.24f}, Vec3{-0.7f, 3.3f, -0.5f});
            }
            break;
        case Set::Wastes:  // a dead, burnt tree: bare branches, embers at its foot
            part(root, "Trunk", Shape::Cylinder, c.trunk, Vec3{0.5f, 3.2f, 0.5f}, Vec3{0.f, 1.6f, 0.f});
            // An offset of half the length, 0.8 of 1.6, puts the branch's lower end on the child's
            // origin, so the 50 degrees swing it about that end.
            part(root, "Branch1", Shape::Cylinder, c.crown, Vec3{0.2f, 1.6f, 0.2f}, Vec3{0.f, 0.8f, 0.f},
                 {0.f, 0.f, 50.f});
            // Lifts the branch, already turned, to its joint on the trunk, which is 3.2 high. The
            // child is found by name, so this string must match the one given to part.
            root.transform().find("Branch1")->setLocalPosition(Vec3{0.f, 2.4f, 0.f});
            part(root, "Branch2", Shape::Cylinder, c.crown, Vec3{0.16f, 1.3f, 0.16f}, Vec3{0.f, 0.65f, 0.f},
                 {35.f, 0.f, -40.f});
            root.transform().find("Branch2")->setLocalPosition(Vec3{0.f, 2.9f, 0.f});
            glow(root, "Ember", Shape::Sphere, Vec3{0.3f}, Vec3{0.4f, 0.12f, 0.3f});
            break;
        case Set::Canyon:  // a rust-red rock pillar in bands
            // The three blocks stack exactly: 0 to 2.2, 2.2 to 2.7 and 2.7 to 4.1. A change to one
            // height means moving the blocks above it.
            part(root, "Trunk", Shape::Box, c.crown, Vec3{1.4f, 2.2f, 1.3f}, Vec3{0.f, 1.1f, 0.f},
                 {0.f, 15.f, 0.f});
            part(root, "Crown", Shape::Box, c.crown2, Vec3{1.8f, 0.5f, 1.6f}, Vec3{0.f, 2.45f, 0.f},
                 {0.f, 30.f, 0.f});
            part(root, "Top", Shape::Box, c.crown, Vec3{1.2f, 1.4f, 1.1f}, Vec3{0.f, 3.4f, 0.f},
                 {0.f, 5.f, 0.f});
            break;
        case Set::Plateau:  // a crystal spire crackling with light
            part(root, "Trunk", Shape::Cylinder, c.stone, Vec3{1.3f, 0.8f, 1.3f}, Vec3{0.f, 0.4f, 0.f});
            // Starts on top of the stone base: the base ends at 0.8 and this cone spans 0.8 to
            // 4.4.
            glow(root, "Crown", Shape::Cone, Vec3{0.8f, 3.6f, 0.8f}, Vec3{0.f, 2.6f, 0.f});
            glow(root, "Top", Shape::Cone, Vec3{0.5f, 2.2f, 0.5f}, Vec3{0.6f, 1.8f, 0.2f}, {0.f, 0.f, -18.f});
            part(root, "Shard", Shape::Cone, c.crown2, Vec3{0.5f, 1.8f, 0.5f}, Vec3{-0.5f, 1.5f, -0.2f},
                 {0.f, 0.f, 16.f});
            break;
        case Set::Ruins:  // a broken column with a glowing rune band
            part(root, "Trunk", Shape::Cylinder, c.crown, Vec3{1.1f, 3.4f, 1.1f}, Vec3{0.f, 1.7f, 0.f});
            // In this set the part named Crown is the slab at the column's foot, from 0 to 0.4;
            // the tilted cap is Top.
            part(root, "Crown", Shape::Box, c.trunk, Vec3{1.6f, 0.4f, 1.6f}, Vec3{0.f, 0.2f, 0.f});
            part(root, "Top", Shape::Box, c.crown2, Vec3{1.4f, 0.35f, 1.4f}, Vec3{0.f, 3.5f, 0.f},
                 {0.f, 0.f, 6.f});
            // Slightly wider than the column, 1.14 against 1.1, so the band stands out by 0.02 all
            // round; at equal width it would blend into the shaft.
            glow(root, "Rune", Shape::Cylinder, Vec3{1.14f, 0.14f, 1.14f}, Vec3{0.f, 2.2f, 0.f});
            break;
        case Set::Dunes:  // a cactus with two arms
            // A capsule is twice as tall as its height scale, so 1.6 makes a trunk 3.2 high, and
            // the bloom at 3.25 sits on its tip.
            part(root, "Trunk", Shape::Capsule, c.crown, Vec3{0.9f, 1.6f, 0.9f}, Vec3{0.f, 1.6f, 0.f});
            part(root, "Crown", Shape::Capsule, c.crown2, Vec3{0.5f, 0.6f, 0.5f}, Vec3{0.8f, 2.0f, 0.f});
            part(root, "Top", Shape::Capsule, c.crown2, Vec3{0.45f, 0.5f, 0.45f}, Vec3{-0.75f, 1.6f, 0.f});
            glow(root, "Bloom", Shape::Sphere, Vec3{0.35f}, Vec3{0.f, 3.25f, 0.f});
            break;
        case Set::Hive:  // a hive tower of pods, glowing vents and spikes
            part(root, "Trunk", Shape::Sphere, c.crown, Vec3{2.0f, 1.8f, 2.0f}, Vec3{0.f, 0.9f, 0.f});
            part(root, "Crown", Shape::Sphere, c.crown2, Vec3{1.5f, 1.4f, 1.5f}, Vec3{0.f, 2.3f, 0.f});
            part(root, "Top", Shape::Cone, c.trunk, Vec3{0.7f, 1.6f, 0.7f}, Vec3{0.f, 3.6f, 0.f});
            glow(root, "Vent1", Shape::Sphere, Vec3{0.4f}, Vec3{0.6f, 1.2f, 0.7f});
            glow(root, "Vent2", Shape::Sphere, Vec3{0.35f}, Vec3{-0.5f, 2.5f, 0.5f});
            break;
    }
}

}  // namespace

SceneObject& buildRock(Transform* parent) {
    SceneObject& root = SceneObject::create("Rock", parent);
    rockModel(root);
    // A fixed radius for all sets, a little over the 1.2 half-width of the widest boulder. A wider
    // model needs this number raised by hand.
    hole(root, 1.3f);
    seeThroughWhenCovering(root);
    return root;
}

SceneObject& buildTree(Transform* parent) {
    SceneObject& root = SceneObject::create("Tree", parent);
    treeModel(root);
    // Sized for a trunk, not the crown: a pine's crown reaches 1.2 out, over ground that stays
    // walkable, which is why the fading matters here.
    hole(root, 0.6f);
    seeThroughWhenCovering(root);
    return root;
}

// Shares the models with buildRock and buildTree, so a change to a model shows in both places.
// Only the root's name differs, besides the obstacle and the fading left out.
SceneObject& buildSceneryProp(Transform* parent, bool tree) {
    SceneObject& root = SceneObject::create(tree ? "TreeProp" : "RockProp", parent);
    if (tree)
        treeModel(root);
    else
        rockModel(root);
    return root;
}

}  // namespace content
