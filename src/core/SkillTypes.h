#pragma once
// The battle's shared words for skills: the level-up choices, the skills the character holds
// during one battle, and the extra effects a hit can carry. The player, the enemies, the pickups
// and the HUD all speak them; none of them needs another's header for it.
#include <cstdint>
#include <map>

namespace data {
struct AttriSkillCfg;
struct AttriSkillUpdateCfg;
struct SpecialSkillCfg;
struct SpecialSkillUpdateCfg;
}  // namespace data

namespace game {

// On enemies: BeatBack knocks back, SlowDown slows, Dizziness stuns; Empty and BeatFly add nothing.
enum class SkillEffectType : int32_t {
    Empty = 0,
    BeatBack = 1,
    BeatFly = 2,
    SlowDown = 3,
    Dizziness = 4,
};

enum class SkillType : int32_t {
    Attribute = 0,
    Special = 1,
    Coin = 2,
};

// One level-up choice: an attribute skill id, a special skill id, or 0 for a coin choice.
struct SkillLvUpInfo {
    SkillLvUpInfo(SkillType type, int32_t id) : skillType(type), skillId(id) {}

    SkillType skillType;
    int32_t skillId;

    bool operator==(const SkillLvUpInfo&) const = default;
};

// An attribute skill the character has; it enters at level 1 and rises up to its Maxlv.
class AttriSkillIns {
public:
    explicit AttriSkillIns(int32_t id);

    // One level up, unless the skill is at its Maxlv already.
    void upLv();

    int32_t skillId = 0;
    const data::AttriSkillCfg* attriSkillCfg = nullptr;
    // The row for (skillId, skillLv); its Value is the bonus. Null only for broken data.
    const data::AttriSkillUpdateCfg* attriSkillUpdateCfg = nullptr;
    int32_t skillLv = 0;
};

// A special skill the character has; taking it again only renews lastTime.
class SpecialSkillIns {
public:
    explicit SpecialSkillIns(int32_t id);

    // Reloads the level-1 row and copies its LastTime.
    void freshLastTime();

    int32_t skillId = 0;
    const data::SpecialSkillCfg* specialSkillCfg = nullptr;
    // Always the row for (skillId, 1); its Param1 is the bonus. Null only for broken data.
    const data::SpecialSkillUpdateCfg* specialSkillUpdateCfg = nullptr;
    // The bonus counts only while this is above 0; it runs down with game time (countDown), so a
    // special skill is a timed power-up.
    float lastTime = 0.f;

    // Seconds of game time passed: lastTime runs down, never below 0.
    void countDown(float seconds);
};

// The special skills that battle power-ups give, in the order of their prop kinds (Multi,
// Through, Split, AttackSpeed, MoveSpeed, Attack): more bullets per target, piercing, more
// targets, attack speed, move speed, attack.
inline constexpr int32_t kPowerUpSkillIds[] = {1, 3, 4, 5, 6, 7};
inline constexpr int kPowerUpKinds = 6;

// The attribute skills a character holds, by skill id.
using HeldAttriSkills = std::map<int32_t, AttriSkillIns>;

}  // namespace game
