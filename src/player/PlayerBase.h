#pragma once
// The character the player steers: hit points, shield, immunity, movement over the navigation
// mesh, facing, the attack timer and the overhead bars. The battle controller drives it: it
// has no frame or fixed-step hook of its own.
#include <array>
#include <cstdint>
#include <string_view>

#include "core/EventConst.h"

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "player/PlayerStates.h"

namespace platform {
class SceneObject;
class Joystick;
class NavAgent;
class Collider;
}  // namespace platform

namespace data {
struct PlayerUpdateCfg;
struct PlayerConfigCfg;
}  // namespace data

namespace game {

class PlayerAnimCtl;
class PlayerAddHp;
class PlayerUpLvEff;
class PlayerSkillController;
enum class SkillEffectType : int32_t;

class PlayerBase : public platform::Component {
public:
    // Loads the role's rows and resets the character for a new level.
    void initPlayer();
    // Frame step: power-meter drain and the attack timer.
    void doUpdate();
    // Physics step: movement and facing from the joystick.
    void doFixedUpdate();
    void gameOver();
    void gameStart();
    void setPlayerState(PlayerStates state);
    // Damage intake; eff has no effect on the character.
    void beAttacked(float damage, SkillEffectType eff);
    void addHp(float hp);
    // A battle going on from a checkpoint: the hit points it stood at (never above the most).
    void restoreHp(float hp);
    // Adds shield points ("hudun", 护盾: shield).
    void addHudun(float hudun);
    // Immune for time seconds; a new grant restarts the period with its own length.
    void getImmune(float time);
    // Recomputes the maximum after a maximum-hit-point skill changed and heals the gain.
    void addMaxHp();
    void setMaxHp(float hp);
    float getNowMaxHp() const;
    void setPickUpRange();
    platform::SceneObject* getRoleTransform() const { return playerTransCtl; }
    const data::PlayerUpdateCfg* getPlayerUpdateCfg() const { return playerUpdateCfg; }
    float getPlayerBaseDamage() const;
    void handleUpLv();

    // The formulas, readable by the HUD and the tests: maximum hit points, move speed and
    // attack interval as the role's rows and the skill bonuses give them now.
    float countMaxHp() const;
    float getSpeed() const;
    float getAttackCd() const;

    PlayerAnimCtl* playerAnimCtl = nullptr;
    PlayerAddHp* playerAddHp = nullptr;
    PlayerUpLvEff* playerUpLvEff = nullptr;
    // The role model; its forward axis is the character's facing.
    platform::SceneObject* playerTransCtl = nullptr;
    platform::Joystick* joystick = nullptr;
    platform::SceneObject* immuneEff = nullptr;
    // Found on this object when it first starts; movement sets its velocity.
    platform::NavAgent* rb = nullptr;
    PlayerStates playerState = PlayerStates::Idle;
    platform::Vec3 playerRotate{0.f, 0.f, 0.f};
    PlayerSkillController* playerSkillController = nullptr;
    platform::SceneObject* hpImg = nullptr;
    platform::SceneObject* hpGroup = nullptr;
    platform::Collider* pickUpCollider = nullptr;
    platform::SceneObject* hudunImg = nullptr;
    const data::PlayerUpdateCfg* playerUpdateCfg = nullptr;
    const data::PlayerConfigCfg* playerCfg = nullptr;
    float speed = 3.f;  // units per second, before the skill bonus
    float nowHp = 0.f;
    float maxHp = 0.f;
    float nowHudun = 0.f;     // shield points ("hudun", 护盾: shield), spent before hit points
    float attackTimer = 1.f;  // game time after which the next volley is due
    platform::Vec3 hpScaleTemp{0.f, 1.f, 1.f};
    platform::Vec3 hudunScaleTemp{0.f, 1.f, 1.f};
    bool isImmune = false;
    // Start delay, then three pulses of 80 ms with pauses of 5 ms.
    std::array<int64_t, 7> beAttacked_V_Long{0, 80, 5, 80, 5, 80, 5};
    // The camera's shake when the hero is hit (units, seconds).
    static constexpr float kHurtShake = 0.25f;
    static constexpr float kHurtShakeSeconds = 0.25f;
    float minusPi = 0.31830987f;
    bool canMove = false;
    float newImmuneTime = 0.f;

protected:
    void onStart() override;

private:
    void resetPlayer();
    void setNowHp(float hp);
    void setNowHudun(float hudun);
    platform::Routine setImmuneOff();
    void setAnimSpeedParam(float value);
    void placeAtOrigin();
    void setBodyColliderEnabled(bool on);
    void sendFlyText(const platform::Vec3& pos, std::string_view symbol, float amount, FlyTextType type);
};

}  // namespace game
