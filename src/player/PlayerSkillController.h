#pragma once
// Everything that changes the character's fighting strength during one battle: attribute and
// special skills, the bonus getters the character's formulas use, the volley of delayed bullets
// at the nearest enemies, and the power meter that gems fill and time drains.
#include <cstdint>
#include <map>
#include <vector>

#include "core/SkillTypes.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace platform {
class SceneObject;
}

namespace game {

class Hittable;
class PlayerBase;
class PlayerPower;
enum class SkillEffectType : int32_t;

class PlayerSkillController : public platform::Component {
public:
    // Takes a level-up choice: adds the skill or raises it, then tells the battle.
    void addPlayerSkill(SkillType type, int id);

    const std::map<int32_t, AttriSkillIns>& getNowAttriSkills() const { return attriSkills; }
    const std::map<int32_t, SpecialSkillIns>& getNowPlayerSkills() const { return specialSkills; }

    // Attack-speed bonus in points.
    float getAttackSpeedAddition() const;
    // Percentage bonuses.
    float getMaxHpAdd() const;
    float getPickUpAdd() const;
    float getSpeedAdd() const;
    // The damage of one bullet: the role-level Damage raised by the attack bonuses.
    float getAttackAttributeValue() const;
    // The attack interval in seconds for a given attack-speed base.
    float getAttackCd(float attackSpeedBase) const;

    // Fires one volley: n bullets at each of the nearest enemies over half the attack interval.
    void doBaseAttack(float attackCd);
    void addPower(float powerCount);
    // A battle power-up: the special skill skillId for its LastTime seconds; taking one that is
    // running renews it to its full time (it does not add up), other kinds run side by side.
    void addPowerUp(int32_t skillId);
    // Seconds left of the special skill's power-up (0 when none runs), and its full length.
    float powerUpTimeLeft(int32_t skillId) const;
    float powerUpFullTime(int32_t skillId) const;
    // The power meter's drain and the power-ups' timers for this frame.
    void doUpdate();
    // Resets skills and the meter for a new battle.
    void initLv();
    // Cancels the bullets still waiting to be fired.
    void onGameOver();

    float nowPower() const { return _nowPower; }
    // Stores the power and re-evaluates the meter (levels, bonuses, bars, effects).
    void setNowPower(float value);

    std::map<int32_t, SpecialSkillIns> specialSkills;
    std::map<int32_t, AttriSkillIns> attriSkills;
    float _nowPower = 0.f;
    bool isPowerUp = false;
    int32_t nowPowerLv = 0;  // 0 while off, 1 to 3 while on
    static constexpr float powerUpMinPower = 0.f;
    static constexpr float perLvPowerCount = 60.f;
    static constexpr float powerLoseSpeed = 6.f;
    PlayerPower* pPower = nullptr;
    int32_t powerUpMulAdd = 0;
    int32_t powerUpColliAdd = 0;
    int32_t powerUpBulletCountAdd = 0;
    // Power-level effects; element i is shown while i < nowPowerLv.
    std::vector<platform::SceneObject*> pEffs;

    // The number of targets, bullets per target and pierce count of the next volley (tests, HUD).
    int32_t getAttackEnemyCountAdd() const;
    int32_t getPerEnemyBulletCountAdd() const;
    int32_t getColliCount() const;

protected:
    void onStart() override;

private:
    void skillUpLv(SkillType type, int id);
    platform::Routine baseBullet(float delay, platform::Vec3 targetPos, float damage, SkillEffectType effect);
    void handleSetPower(float p);
    void freshPowerUpAttribute();
    void countPowerUpLastTime();

    // The character these skills belong to: the battle's, else the one on this object.
    PlayerBase* player() const;
    float attriValue(int32_t id) const;
    float specialParam(int32_t id) const;

    // The targets of the current volley; kept so that a volley makes no allocation.
    std::vector<Hittable*> targets_;
};

}  // namespace game
