#pragma once
// The charger: in range it winds up with its dash line fixed towards the player, then dashes
// straight along it for up to a second at four times its speed, hitting the player once on
// contact, and recovers before it moves again.
#include "enemies/EnemyBase.h"

namespace game {

class Enemy9 : public EnemyBase {
public:
    void initCfg(int id, float hpAdd, float damageAdd) override;
    void attackAnimEnd() override;
    // The dash hits on contact instead.
    void attackMakeDamage() override;
    // End of the wind-up: the dash starts.
    void preAttackEnd() override;
    void judgeBehavior(float distance) override;
    void doUpdate() override;

    // Speed factor of the charger: agent speed = the row's MoveSpeed x rate (bypasses slow-downs).
    void setSpeed(float rate);
    // Hits the player with damage.
    void doAttack();
    // Backs away to a random distance in [safeDis, attackRange] from the target.
    void moveToSafePos();

    // The dash effect ("chongci", 冲刺: dash); shown only while dashing.
    platform::SceneObject* chongciParticle = nullptr;
    float safeDis = 3.f;
    float safeDisSqrMag = 9.f;
    // Horizontal unit direction of the current dash.
    platform::Vec3 attackDirection{0.f};
    // Dash seconds ("chongfeng", 冲锋: charge). [Limit: > 0]
    float baseChongfengTime = 1.f;
    // Dash seconds left.
    float lastChongfengTimer = 1.f;
    float speedRate = 1.f;
    // DamageRange squared, set by initCfg.
    float damageRangeSqr = 0.f;

    // Speed factor of the dash.
    static constexpr float kDashRate = 4.f;

protected:
    void onStart() override;

private:
    void endDash();
};

}  // namespace game
