#pragma once
// The parts of the miner (kind 7), the charger (kind 9) and the jumper (kind 10) that their
// attacks need, their clips, and the shell and effect templates they take from the pools.
#include <memory>
#include <string_view>

namespace platform {
class SceneObject;
struct AnimatorController;
}  // namespace platform

namespace game {
class EnemyBase;
}

namespace content {

inline constexpr std::string_view kMinerShellPath = "Prefabs/Enemy/Bullet/KuangSBullet";
inline constexpr std::string_view kMinerShellEffPath = "Prefabs/Enemy/Eff/KuangSBulletEff";
inline constexpr std::string_view kJumperLandEffPath = "Prefabs/Enemy/Eff/Enemy10JumpEff";
inline constexpr std::string_view kJumperHitEffPath = "Prefabs/Enemy/Eff/Enemy10AttackEff";

// Registers the shell and the one-shot effects above.
void registerMultiPhaseContent();

// Kinds 7, 9 and 10: adds the behaviour with its parts (muzzle, disc group, dash effect and lane,
// own volume and effects) to an enemy root whose look is built; nullptr for the other kinds.
// scale is the boss scale of the look (1 for a common enemy).
game::EnemyBase* addMultiPhaseKind(int kind, platform::SceneObject& root, float scale);

// The clips of kinds 7, 9 and 10; nullptr for the other kinds.
std::shared_ptr<const platform::AnimatorController> multiPhaseAnimator(int kind);

}  // namespace content
