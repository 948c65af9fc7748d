#pragma once
// Battle props: pickups that drop from kills and act when the character walks over them.
// The kind on the template (pType) decides the effect; the saved prop level picks its strength
// from the row's Params.
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class Collider;
class SceneObject;
class WorldText;
}  // namespace platform

namespace data {
struct BattlePropsCfg;
}

namespace game {

class Hittable;

enum class PropsType : int32_t {
    ADD_HP = 0,
    GET_EXP = 1,
    BOOM = 2,
    Shield = 3,
    Immune = 4,
    Multi = 5,
    Through = 6,
    Split = 7,
    AttackSpeed = 8,
    MoveSpeed = 9,
    Attack = 10,
};

// The power-up kinds (Multi to Attack) give the special skill of the same bonus for its
// LastTime seconds; the other five kinds are the battle props.
// The special skill a kind gives, or 0 for the five battle props.
int32_t powerUpSkillId(PropsType kind);
// 0 to 5 for the power-up kinds in their order, -1 for the battle props.
int powerUpIndex(PropsType kind);
// The power-up kind at index 0 to 5.
PropsType powerUpKind(int index);
// The kind's name as reports write it ("Multi", "Through", ...).
const char* propsTypeName(PropsType kind);

class PropsBase : public platform::Component {
public:
    PropsType pType = PropsType::ADD_HP;  // set on the template
    const data::BattlePropsCfg* cfg = nullptr;
    platform::Collider* colli = nullptr;  // the prop's trigger (found on the object when unset)

    void initCfg(const data::BattlePropsCfg* config) { cfg = config; }
    // Uncounts the prop, then back to the object pool.
    void RecycleObj();
    virtual void getBoom(float damageMulti);

    // The strength at the saved level: Params[MagicInfo[ID] - 1]; 0 when the data has none.
    float strength() const;

protected:
    void onCreated() override;
    void onActivated() override;
    void onTriggerEnter(platform::SceneObject& other) override;

private:
    void getProps();

    std::vector<platform::SceneObject*> found_;  // the gems a magnet reaches
};

// A chest an elite leaves: it opens when the character touches it, into a power-up or a free
// upgrade choice (the battle decides, PickupBattle::openChest).
class Chest : public platform::Component {
public:
    platform::Collider* colli = nullptr;  // found on the object when unset
    // Back to the object pool, uncounted.
    void RecycleObj();

protected:
    void onCreated() override;
    void onActivated() override;
    void onTriggerEnter(platform::SceneObject& other) override;
};

// The bomb: a three-second countdown riding above the character, then a blast of radius 10.
class Props_Boom : public PropsBase {
public:
    static constexpr float kBlastRange = 10.f;
    // The camera's shake at the blast (units, seconds).
    static constexpr float kBlastShake = 0.5f;
    static constexpr float kBlastShakeSeconds = 0.4f;

    platform::WorldText* boomTimerText = nullptr;  // the countdown label above the bomb

    void getBoom(float damageMulti) override;

protected:
    void onStart() override;

private:
    void doBoom(float damageMulti);

    std::vector<Hittable*> inRange_;  // the enemies a blast reaches
};

}  // namespace game
