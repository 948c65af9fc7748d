#pragma once
// What the battle HUD needs from the battle around it: the battle's state and numbers for the
// timer, the counters, the boss bar and the low-health warning; the result page's coin count and
// summary; the level bar's level-up callback and the hero's level-up effect; the choice panel's
// answer; and leaving or replaying the battle. The HUD never includes the battle: the battle
// implements this and installs it while it runs (battle/BattleLinks.h).
#include <cstdint>
#include <utility>
#include <vector>

#include "core/SkillTypes.h"
#include "platform/scene/Math.h"

namespace game {

// The first live boss of a battle as its bar shows it.
struct HudBoss {
    // Which boss it is, to tell one from the next; nullptr when no boss lives.
    const void* who = nullptr;
    float hp = 0.f;
    // Its table hit points raised by the chapter's EnemyHpAdd.
    float fullHp = 0.f;
};

// One power-up as the HUD shows its timer.
struct HudPowerUp {
    float left = 0.f;
    float full = 0.f;
};

// The character's hit points as the warning reads them.
struct HudHero {
    bool present = false;
    float hp = 0.f;
    float maxHp = 0.f;
    // Where the character stands (what the off-screen pointer measures from).
    platform::Vec3 position{0.f};
};

// Looks at the live enemies one at a time (HudBattle::liveEnemies), as long as it wants more.
class EnemySight {
public:
    // Where one live enemy stands; false when no more are wanted.
    virtual bool see(const platform::Vec3& at) = 0;

protected:
    ~EnemySight() = default;
};

class HudBattle {
public:
    virtual ~HudBattle() = default;

    // A battle controller is there.
    virtual bool inBattle() = 0;
    // A battle is running, paused or not.
    virtual bool isGameing() = 0;
    // A battle is running and not paused.
    virtual bool isPlaying() = 0;
    // Game time at which the battle started.
    virtual float battleStartTime() = 0;
    virtual int32_t killCount() = 0;
    // The chapter being played.
    virtual int32_t levelId() = 0;
    // The battle level the experience reached.
    virtual int32_t battleLv() = 0;
    // The result page's coin count: the coins picked up in this battle.
    virtual int32_t coinCount() = 0;
    // The upgrades the level-ups gave in this battle, in order.
    virtual const std::vector<SkillLvUpInfo>& takenSkills() = 0;
    // The character's attribute skills; nullptr without a character or its skills.
    virtual const HeldAttriSkills* heroSkills() = 0;
    virtual HudBoss boss() = 0;
    virtual HudHero hero() = 0;
    // Shows sight where each live enemy stands now, in the battle's order, until sight wants no
    // more (the off-screen pointer stops at a busy screen). Only reads: the battle's lists stay
    // as they are. By default there are none.
    virtual void liveEnemies(EnemySight& /*sight*/) {}

    // The level bar's level-up callback: the end of its count-up.
    virtual void upLv() = 0;
    // The hero's level-up effect, as the bar shows a level gained.
    virtual void showLevelUpEffect() = 0;
    // The choice panel's answer.
    virtual void chooseSkill(const SkillLvUpInfo& choice) = 0;
    // The battle is an endless run; by default not.
    virtual bool endless() { return false; }
    // Props lying on the ground now; by default none.
    virtual int32_t propsOnGround() { return 0; }
    // Kills of this battle by enemy kind (table id % 100); by default none.
    virtual std::vector<std::pair<int32_t, int32_t>> killsByKind() { return {}; }
    // The choice panel's reroll (a new draw) and skip (coins instead); by default nothing.
    virtual void rerollChoices() {}
    virtual void skipChoice() {}
    // The hero's running power-ups, by kind in kPowerUpSkillIds order: seconds left (0 for
    // none) and the full length. By default none.
    virtual HudPowerUp powerUp(int /*index*/) { return {}; }
    // The player leaves the battle: it ends as lost.
    virtual void leaveBattle() = 0;

    // The installed battle, or none (no battle: nothing to show, nobody to tell).
    static HudBattle& current();
    // Installs b (nullptr for none). The caller keeps b alive.
    static void install(HudBattle* b);
};

// No battle: nothing to show, nobody to tell (what current() gives when none is installed).
// Stand-ins start from it and answer only what they need.
class NoHudBattle : public HudBattle {
public:
    bool inBattle() override { return false; }
    bool isGameing() override { return false; }
    bool isPlaying() override { return false; }
    float battleStartTime() override { return 0.f; }
    int32_t killCount() override { return 0; }
    int32_t levelId() override { return 0; }
    int32_t battleLv() override { return 0; }
    int32_t coinCount() override { return 0; }
    const std::vector<SkillLvUpInfo>& takenSkills() override { return none_; }
    const HeldAttriSkills* heroSkills() override { return nullptr; }
    HudBoss boss() override { return {}; }
    HudHero hero() override { return {}; }
    void upLv() override {}
    void showLevelUpEffect() override {}
    void chooseSkill(const SkillLvUpInfo&) override {}
    void leaveBattle() override {}

private:
    std::vector<SkillLvUpInfo> none_;
};

}  // namespace game
