#pragma once
// The enemy templates ("Prefabs/Enemy/Enemy" + id for the ten kinds and their bosses, 100 + kind),
// the tinted death burst and the ground warning circle.
namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace content {

void registerEnemiesContent();

// The enemy of table id `id` under parent: kind id % 100, a boss when id > 100.
platform::SceneObject& buildEnemy(int id, platform::Transform* parent);

}  // namespace content
