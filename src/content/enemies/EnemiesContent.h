#pragma once
// The enemy templates ("Prefabs/Enemy/Enemy" + id for the ten kinds and their bosses, 100 + kind),
// the tinted death burst and the ground warning circle.
namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace content {

inline constexpr const char* kEnemyGalleryScene = "EnemyGallery";

// Also registers kEnemyGalleryScene: every enemy template in a line-up, for tuning their looks
// (`game --scene EnemyGallery --screenshot FILE`).
void registerEnemiesContent();

// The enemy of table id `id` under parent: kind id % 100, a boss when id > 100.
platform::SceneObject& buildEnemy(int id, platform::Transform* parent);

}  // namespace content
