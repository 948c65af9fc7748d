#pragma once
// The bomber, the thief, the ninja and the elephant: their behaviours with the parts they need on
// the enemy template (the bomber's fuse warning), and the templates of their bullets and effects.
namespace platform {
class SceneObject;
}

namespace game {
class EnemyBase;
}

namespace content {

inline constexpr const char* kBomberBoomPath = "Prefabs/Enemy/Eff/Enemy2Boom";
inline constexpr const char* kDaozeiBulletPath = "Prefabs/Enemy/Bullet/DaozeiBullet";
inline constexpr const char* kRenzheBulletPath = "Prefabs/Enemy/Bullet/RenzheBullet";
inline constexpr const char* kDaozeiHitPath = "Prefabs/Enemy/Eff/DaozeiHit";
inline constexpr const char* kRenzheHitPath = "Prefabs/Enemy/Eff/RenzheHit";

// The behaviour of kind 2, 3, 5 or 6 for enemy id on root, with its parts; nullptr for another
// kind.
game::EnemyBase* addShooterKind(int kind, int id, platform::SceneObject& root);

inline constexpr const char* kAttackShowcaseScene = "EnemyAttackShowcase";

// The bullet and effect templates above, and the kAttackShowcaseScene scene.
void registerShooterContent();
void registerAttackShowcase();

}  // namespace content
