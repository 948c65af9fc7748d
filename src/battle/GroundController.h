#pragma once
// The endless ground: a grid of square tiles planeOffset wide. Every 2 s the 3 by 3 tiles around
// the player's tile are made to exist (a new tile gets 40 to 59 random decorations), and the box
// in which the navigation mesh is built widens to cover the farthest point the player reached
// plus one tile in every direction. Tiles and decorations stay until the scene is left.
#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/ObjectRef.h"

namespace platform {
class SceneObject;
class Transform;
class NavMeshBuilder;
}  // namespace platform

namespace game {

class GroundController : public platform::Component {
public:
    // A tile's world position, compared exactly (whole multiples of planeOffset, y = 0).
    struct TileKey {
        float x = 0.f;
        float y = 0.f;
        float z = 0.f;
        auto operator<=>(const TileKey&) const = default;
    };

    platform::Transform* playerTransform = nullptr;  // taken from the battle controller at set-up
    float generateWorldTimer = 0.f;
    // The builder of the walkable area; this controller sets its box's x and z sizes.
    platform::NavMeshBuilder* navBuilder = nullptr;
    platform::Transform* planeElementGroupTrans = nullptr;
    // Template paths of the decorations.
    std::vector<std::string> planeSmallElements;
    std::vector<std::string> planeBigElements;
    platform::SceneObject* bossBattleAreaPic = nullptr;
    bool isBossBattle = false;
    platform::Vec3 bossBattleAreaTempScale{0.f, 0.f, 0.f};
    std::vector<platform::SceneObject*> planeElementList;
    int32_t lastPlayLv = 0;
    platform::Transform* planeGroup = nullptr;
    int32_t radius = 1;        // tiles on each side of the player's tile
    int32_t planeOffset = 60;  // tile width and grid step, world units
    float bakeTimer = 0.f;
    float bakeTime = 2.f;
    float playerMaxXAbs = 0.f;
    float playerMaxZAbs = 0.f;
    // Every tile laid so far by its position; a tile is never taken away during a battle.
    std::map<TileKey, platform::ObjectRef> tilePlane;

    void initGroundController();
    void doUpdate();
    // Back to a single tile at the origin (nothing in a battle calls it).
    void initLv();
    void removeAllPlane();
    void recycleAllPlane();
    void removeAllPlaneElement();
    void recycleAllPlaneElement();

    // The build box's x and z sizes as last set (0 before the first widening).
    platform::Vec2 navBoxSize() const { return navBox_; }
    // The player's tile coordinate along one axis: toward zero to a multiple of planeOffset.
    static int32_t tileCoordinate(float v, int32_t planeOffset);

protected:
    void onStart() override;

private:
    friend struct GroundControllerTestAccess;

    platform::SceneObject* getNewTile();
    platform::SceneObject* getNewPlaneElement();
    int32_t getXPlayerLocation() const;
    int32_t getZPlayerLocation() const;
    void generateWorld();
    void addPlane(const platform::Vec3& pos);
    void addPlaneToListAndCreatElement(const platform::Vec3& pos, platform::SceneObject& tile);
    void setNavBoxSize(float x, float z);

    platform::Vec2 navBox_{0.f, 0.f};
};

}  // namespace game
