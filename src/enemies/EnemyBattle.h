#pragma once
// What an enemy needs from the battle around it: the player it hurts and the battle it reports
// to. The enemies never include the battle: the battle implements this and installs it while
// it runs (battle/BattleLinks.h); a test or a practice scene installs its own recorder, so that
// an enemy's decisions can be watched without a whole battle. Enemy projectiles go through it
// too (the loose-object group, the player's intake).
#include "core/Collectable.h"
#include "enemies/EnemyStates.h"
#include "platform/scene/Math.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

class EnemyBase;

class EnemyBattle {
public:
    virtual ~EnemyBattle() = default;

    // What the enemies chase: the object tagged "Player" (by default the first active one in
    // the scene, a search through every object). nullptr without one.
    virtual platform::SceneObject* chaseTarget();
    // The player's role model, whose forward axis is the facing; nullptr without a player.
    virtual platform::SceneObject* playerRole() = 0;
    // The player exists and its state is not Die.
    virtual bool playerAlive() = 0;
    virtual platform::Vec3 playerPosition() = 0;
    // The player's damage intake (it decides about immunity and shields). sourceKind is the
    // kind number of the enemy that hurt, its projectiles included (table id % 100; 0 unknown).
    virtual void hitPlayer(float damage, SkillEffectType eff, int sourceKind) = 0;
    virtual void showBossTip() = 0;
    virtual void handleEnemyDie(EnemyBase& enemy) = 0;
    virtual void CreateCoin(const platform::Vec3& pos, int count) = 0;
    // The parent of all loose battle objects (effects, projectiles); nullptr without a battle.
    virtual platform::Transform* gameObjGroup() = 0;
    // A random gem on the ground within 10 units of pos, else the nearest gem on the ground,
    // else nullptr.
    virtual Collectable* getPlayerNearExp(const platform::Vec3& pos) = 0;
    // The gem leaves the battle's gem list and goes back to the pool; the player never gets it.
    virtual void loseExp(Collectable* exp) = 0;

    // The installed battle, or one without a player or a controller (every query answers
    // nothing, every report goes nowhere) when none is installed.
    static EnemyBattle& current();
    // Installs b (nullptr for none). The caller keeps b alive.
    static void install(EnemyBattle* b);
};

}  // namespace game
