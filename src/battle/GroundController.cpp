/*
 * Lays ground tiles around the player and sizes the box for the navigation mesh. After
 * initGroundController has placed the first tile, doUpdate drives everything on two timers: one
 * fills gaps in the grid through generateWorld and addPlane, the other widens the box. During a
 * boss battle both rest and the box shrinks instead. tilePlane is the shared record that decides
 * whether a place still needs a tile, so it must change together with the tiles.
 */
#include "battle/GroundController.h"

#include <cmath>
#include <string>

#include "battle/GameController.h"
#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "platform/log/Log.h"
#include "platform/nav/Nav.h"
#include "platform/random/Random.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/time/GameTime.h"
#include "player/PlayerBase.h"

namespace game {

namespace {

// Only tile kind 1 is laid.
const std::string& tilePoolName() {
    static const std::string name = std::string(NodePoolNameConst::PlaneBase) + "1";
    return name;
}
const std::string& tileTemplatePath() {
    static const std::string path = std::string(PathConst::Plane_Base) + "1";
    return path;
}

}  // namespace

// Rounds toward zero: with tiles of 60, 59 gives 0, 70 gives 60 and -70 gives -60. Tiles are
// centred on these multiples, so at 59 the player already stands on the tile at 60; the ring of
// neighbours in generateWorld covers that.
int32_t GroundController::tileCoordinate(float v, int32_t planeOffset) {
    const float s = static_cast<float>(planeOffset);
    const float t = v > 0.f ? std::floor(v / s) * s : std::ceil(v / s) * s;
    return static_cast<int32_t>(t);
}

void GroundController::onStart() {
    // bossBattleAreaPic is optional: a ground without the boss area shows none.
    platform::checkSceneRefs(
        *this, "GroundController",
        {SCENE_REF(navBuilder), SCENE_REF(planeElementGroupTrans), SCENE_REF(planeGroup)});
}

void GroundController::initGroundController() {
    if (GameController* gc = GameController::Instance; gc && gc->playerScript)
        playerTransform = &gc->playerScript->transform();
    removeAllPlane();
    addPlane(platform::Vec3{0.f, 0.f, 0.f});
    // After the first tile's decorations, so the ground built at once has their holes.
    if (navBuilder) navBuilder->initialize();
}

void GroundController::doUpdate() {
    const float now = platform::GameTime::time();
    if (isBossBattle) {
        // The arena closes in around the fight; the picture shows its edge.
        platform::Vec2 box = navBox_;
        // Each axis loses 0.1 per update until it is no longer above 24.1. Neither timer below is
        // reached meanwhile, so no tiles are added and the box is not widened again.
        if (box.x > 24.1f) box.x -= 0.1f;
        if (box.y > 24.1f) box.y -= 0.1f;
        setNavBoxSize(box.x, box.y);
        bossBattleAreaTempScale.x = box.x;
        bossBattleAreaTempScale.y = box.y;
        if (bossBattleAreaPic) bossBattleAreaPic->transform().setLocalScale(bossBattleAreaTempScale);
        return;
    }
    if (now > generateWorldTimer) {
        generateWorld();
        generateWorldTimer = now + 2.f;
    }
    if (now > bakeTimer) {
        bakeTimer = now + bakeTime;
        if (playerTransform) {
            const platform::Vec3 p = playerTransform->position();
            // The maxima only grow, so the box never shrinks when the player walks back. A
            // farthest x of 100 gives (100 + 60) * 2 = 320, as the box spans both sides of the
            // origin.
            playerMaxXAbs = std::max(playerMaxXAbs, std::fabs(p.x));
            playerMaxZAbs = std::max(playerMaxZAbs, std::fabs(p.z));
        }
        const float offset = static_cast<float>(planeOffset);
        setNavBoxSize((playerMaxXAbs + offset) * 2.f, (playerMaxZAbs + offset) * 2.f);
    }
}

// Tiles are recycled before addPlane so that getNewTile can take one back from the pool. tilePlane
// has to be emptied too, or generateWorld would take the recycled places for laid ones.
void GroundController::initLv() {
    recycleAllPlane();
    removeAllPlaneElement();
    tilePlane.clear();
    addPlane(platform::Vec3{0.f, 0.f, 0.f});
}

void GroundController::removeAllPlane() {
    if (!planeGroup) return;
    // Counts down so that the indices still to visit hold even if a child leaves the group; a
    // group without children ends the loop at once.
    for (std::size_t i = planeGroup->childCount(); i-- > 0;)
        platform::SceneObject::destroy(planeGroup->child(i)->object());
}

void GroundController::recycleAllPlane() {
    if (!planeGroup) return;
    // Recycling only deactivates, so the children stay where they are.
    for (std::size_t i = planeGroup->childCount(); i-- > 0;) {
        platform::SceneObject& tile = planeGroup->child(i)->object();
        // An inactive tile counts as already recycled and must not be handed to the pool twice.
        if (tile.activeSelf()) GameObjectPool::Instance().RecycleObj(tile);
    }
}

void GroundController::removeAllPlaneElement() {
    for (platform::SceneObject* element : planeElementList)
        if (element && !element->destroyed()) platform::SceneObject::destroy(*element);
    // The list holds plain pointers, so none may stay behind once the objects are gone.
    planeElementList.clear();
}

void GroundController::recycleAllPlaneElement() {
    for (platform::SceneObject* element : planeElementList)
        if (element && !element->destroyed()) GameObjectPool::Instance().RecycleObj(*element);
    planeElementList.clear();
}

platform::SceneObject* GroundController::getNewTile() {
    if (platform::SceneObject* tile = GameObjectPool::Instance().GetObj(tilePoolName())) return tile;
    platform::SceneObject* tile = platform::Templates::instantiate(tileTemplatePath());
    // RecycleObj receives only the object, so the tile carries the same name that GetObj is asked
    // for.
    if (tile) tile->setName(tilePoolName());
    return tile;
}

platform::SceneObject* GroundController::getNewPlaneElement() {
    // About four in five decorations are small. An empty list gives null, and the caller leaves
    // that decoration out.
    const std::vector<std::string>& list =
        platform::Random::value() < 0.8f ? planeSmallElements : planeBigElements;
    const int index = platform::Random::range(0, static_cast<int>(list.size()));
    if (list.empty()) return nullptr;
    return platform::Templates::instantiate(list[static_cast<std::size_t>(index)], planeElementGroupTrans);
}

int32_t GroundController::getXPlayerLocation() const {
    return playerTransform ? tileCoordinate(playerTransform->position().x, planeOffset) : 0;
}

int32_t GroundController::getZPlayerLocation() const {
    return playerTransform ? tileCoordinate(playerTransform->position().z, planeOffset) : 0;
}

void GroundController::generateWorld() {
    for (int32_t i = -radius; i <= radius; ++i) {
        for (int32_t j = -radius; j <= radius; ++j) {
            const platform::Vec3 pos{static_cast<float>(getXPlayerLocation() + i * planeOffset), 0.f,
                                     static_cast<float>(getZPlayerLocation() + j * planeOffset)};
            // The exact float comparison works because positions come from whole numbers.
            if (!tilePlane.contains(TileKey{pos.x, pos.y, pos.z})) addPlane(pos);
        }
    }
}

void GroundController::addPlane(const platform::Vec3& pos) {
    platform::SceneObject* tile = getNewTile();
    if (!tile) {
        platform::logError("ground tile \"{}\" could not be made; the ground stays as it is",
                           tileTemplatePath());
        // Nothing was entered in tilePlane, so generateWorld tries this place again on its next
        // pass.
        return;
    }
    tile->transform().setPosition(pos);
    tile->transform().setParent(planeGroup, true);
    tile->transform().setLocalRotation(platform::Quat{1.f, 0.f, 0.f, 0.f});
    addPlaneToListAndCreatElement(pos, *tile);
}

void GroundController::addPlaneToListAndCreatElement(const platform::Vec3& pos, platform::SceneObject& tile) {
    tilePlane[TileKey{pos.x, pos.y, pos.z}] = tile.ref();
    const int count = platform::Random::range(40, 60);
    // Half a tile to each side, -30 to 30 at a width of 60, keeps each decoration's origin on its
    // own tile.
    const float half = static_cast<float>(planeOffset) * 0.5f;
    for (int n = 0; n < count; ++n) {
        platform::SceneObject* element = getNewPlaneElement();
        if (!element) continue;
        planeElementList.push_back(element);
        element->transform().setParent(planeElementGroupTrans, true);
        element->transform().setRotation(
            platform::eulerToQuat(platform::Vec3{0.f, platform::Random::range(0.f, 360.f), 0.f}));
        const float a = platform::Random::range(-half, half);
        const float b = platform::Random::range(-0.01f, 0.04f);
        const float c = platform::Random::range(-half, half);
        element->transform().setPosition(platform::Vec3{pos.x + a, pos.y + b, pos.z + c});
        element->transform().setLocalScale(platform::Vec3{platform::Random::range(0.8f, 1.1f)});
    }
}

void GroundController::setNavBoxSize(float x, float z) {
    // Kept even without a builder, because doUpdate shrinks the box from this value. The builder's
    // height is left as it was.
    navBox_ = platform::Vec2{x, z};
    if (navBuilder) {
        const platform::Vec3 old = navBuilder->size();
        navBuilder->setSize(platform::Vec3{x, old.y, z});
    }
}

}  // namespace game
