#pragma once
// The player character, its bullet and the bullet's hit effect.
namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace content {

inline constexpr const char* kPlayerPath = "Prefabs/Player/Player";
inline constexpr const char* kBulletPath = "Prefabs/Weapon/WeaponBase";
inline constexpr const char* kBulletHitPath = "Prefabs/Weapon/BaseBulletEffect";
// The pick-up sphere's own layer: it meets gems and coins only, so props and enemies still
// answer to the character's body alone.
inline constexpr int kPickUpLayer = 15;
inline constexpr const char* kPickUpLayerName = "PlayerPickUp";

void registerPlayerContent();

// The character (tagged "Player", on the "Player" layer): PlayerBase with its companions, the
// skill controller, the overhead bars and the pick-up sphere. The scene sets its joystick.
platform::SceneObject& buildPlayer(platform::Transform* parent);
// The character's look alone (no behaviour, bars or colliders) under model: for the home stage.
void buildHeroFigure(platform::SceneObject& model);

}  // namespace content
