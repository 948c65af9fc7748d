#pragma once
// The jumper: melee hits with a 90-degree fan; from 6 units or more it leaps onto the player (or
// 4 to 6 units past it), announcing the landing point with a ground circle, and deals double
// damage to a player within 5 units when it lands. It is never brought back when it strays.
#include <string>

#include "enemies/EnemyBase.h"

namespace platform {
class Collider;
}

namespace game {

class Enemy10 : public EnemyBase {
public:
    // The end of the melee clip, and the landing of the jump clip.
    void attackAnimEnd() override;
    void setEnemyState(EnemyStates state) override;
    // Attack2: take-off. Attack: the melee hit.
    void attackMakeDamage() override;
    void judgeBehavior(float distance) override;
    // Never teleported.
    void judgeResetPos(float distance) override;

    // The landing dust at the jumper's feet.
    void showJumpEff();
    // Double damage to a player within 5 units of the landing.
    void judgeJumpDamage();
    // Picks the landing point, shows the warning circle there and starts the jump clip.
    void doJumpAttack();
    // The warning circle at jumpTargetPos: scale 10 for 1.5 s.
    void setJumpNoticeEff();
    // The melee hit effect at the player, pointing along the line from the jumper.
    void showNormalAttackEff(const platform::Vec3& playerPos);

    // The jumper's own collision volume; off while airborne (set by the template).
    platform::Collider* col = nullptr;
    // Template path of the landing effect.
    std::string jumpEff;
    // Template path of the melee hit effect.
    std::string normalAttackEff;
    float jumpDis = 6.f;
    float jumpDisSqrMag = 36.f;
    bool isJumpAttacking = false;
    platform::Vec3 jumpTargetPos{0.f};
    // Seconds in the air. [Limit: > 0]
    float jumpTime = 0.26f;
    // Game time after which a jump may start.
    float nextJumpTimer = 0.f;

    // Seconds between jump starts.
    static constexpr float kJumpCd = 4.f;
    // Size and time of the landing warning.
    static constexpr float kNoticeScale = 10.f;
    static constexpr float kNoticeTime = 1.5f;

protected:
    void onActivated() override;
    void onStart() override;
    void onDeactivated() override;
};

}  // namespace game
