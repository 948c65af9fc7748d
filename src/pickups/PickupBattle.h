#pragma once
// What the gems, coins and props need from the battle around them: where the experience and
// the coins they bring go, the parents they lie under, the battle's props controller, and the
// character a prop acts on (healing, shield, immunity, the bomb's damage and its victims). The
// pickups never include the battle: the battle implements this and installs it while it runs
// (battle/BattleLinks.h).
#include <cstdint>
#include <vector>

#include "platform/scene/Math.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

class Coin;
class Exp;
class GamePropsController;
class Hittable;
enum class PropsType : int32_t;

class PickupBattle {
public:
    virtual ~PickupBattle() = default;

    // A battle controller is there.
    virtual bool inBattle() = 0;
    // A gem of value expCount reached the character (it leaves the battle's gem list).
    virtual void AddExp(int expCount, Exp* exp) = 0;
    // A coin drop of count coins reached the character (it leaves the battle's coin list).
    virtual void AddCoin(int count, Coin* coin) = 0;
    // The parent of gems and coins on the ground; nullptr without a battle.
    virtual platform::Transform* gameObjGroup() = 0;
    // The parent of battle props; nullptr without a battle.
    virtual platform::Transform* gamePropsGroup() = 0;
    // The battle's props controller, which counts the props in play; nullptr without one.
    virtual GamePropsController* gamePropsController() = 0;

    // The character a prop acts on; nullptr without one.
    virtual platform::SceneObject* playerObject() = 0;
    // Its maximum hit points now.
    virtual float playerMaxHp() = 0;
    virtual void addPlayerHp(float hp) = 0;
    virtual void addPlayerShield(float shield) = 0;
    // Immune for seconds.
    virtual void makePlayerImmune(float seconds) = 0;
    // The damage of one of its bullets now; 0 without its skills.
    virtual float playerAttack() = 0;
    // Into out (cleared first): the live enemies closer than range to pos.
    virtual void enemiesInRange(float range, const platform::Vec3& pos, std::vector<Hittable*>& out) = 0;

    // The character walked over a power-up of kind (Multi to Attack): it takes the power-up.
    virtual void takePowerUp(PropsType /*kind*/) {}
    // The character opened a chest at pos: a power-up or a free upgrade choice.
    virtual void openChest(const platform::Vec3& /*pos*/) {}

    // The installed battle, or none (nothing to collect into, no character).
    static PickupBattle& current();
    // Installs b (nullptr for none). The caller keeps b alive.
    static void install(PickupBattle* b);
};

}  // namespace game
