#pragma once
// What the character needs from the battle around it: the enemies to shoot at, the parent of
// its loose objects (bullets, hit effects), somewhere to say that it died, and somewhere to tell
// that a level-up choice was applied. The player never includes the battle: the battle
// implements this and installs it while it runs (battle/BattleLinks.h).
#include <vector>

#include "core/SkillTypes.h"

namespace platform {
class Transform;
}

namespace game {

class Hittable;
class PlayerBase;

class PlayerBattle {
public:
    virtual ~PlayerBattle() = default;

    // The battle's character; nullptr without one.
    virtual PlayerBase* battlePlayer() = 0;
    // Into out (cleared first): count 1 the nearest live enemy to the character; otherwise the
    // first count enemies by distance (dying ones included; the battle's list is sorted).
    virtual void nearestEnemies(int count, std::vector<Hittable*>& out) = 0;
    // The parent of the battle's loose objects; nullptr without a battle.
    virtual platform::Transform* gameObjGroup() = 0;
    // The character's hit points ran out: the battle is lost.
    virtual void playerDied() = 0;
    // A level-up choice went into the character's skills; the battle follows it up (a coin
    // choice pays, the next choice is offered).
    virtual void skillApplied(SkillType type, int id) = 0;

    // The installed battle, or none (no character, no enemies, nobody listening).
    static PlayerBattle& current();
    // Installs b (nullptr for none). The caller keeps b alive.
    static void install(PlayerBattle* b);
};

}  // namespace game
