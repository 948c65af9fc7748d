/*
 * Connects the enemies, the character, the pickups and the HUD to the running battle, so that they
 * talk to four small interfaces instead of to GameController. Each link looks up the current
 * controller, and through it the player, anew on every call and passes the request on, so battles
 * can come and go while the links stay installed. Without a controller the commands do nothing and
 * most questions get null, zero, false or an empty list. The enemy link also feeds EnemyTally, by
 * comparing the battle before and after a hit or a death.
 */
#include "battle/BattleLinks.h"

#include "pickups/GamePropsController.h"

#include "battle/GameController.h"
#include "data/ConfigManagers.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyBattle.h"
#include "enemies/EnemyTally.h"
#include "pickups/Exp.h"
#include "pickups/PickupBattle.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerBase.h"
#include "player/PlayerBattle.h"
#include "player/PlayerEffects.h"
#include "player/PlayerSkillController.h"
#include "ui/HudBattle.h"

namespace game {

namespace {

// Null while no battle exists, so callers test the result and do not keep it beyond the call.
GameController* controller() {
    return GameController::Instance;
}

// Null in two cases, no controller or a controller without a player yet; callers need only one
// test for both.
PlayerBase* player() {
    GameController* gc = controller();
    return gc ? gc->playerScript : nullptr;
}

// The enemies' battle.
class EnemyLink final : public EnemyBattle {
public:
    // The character's own object when it is the tagged one in play (the battle has no other),
    // without a search through the whole scene for every enemy that is made.
    platform::SceneObject* chaseTarget() override {
        // All three conditions must hold for the shortcut; a missing, inactive or differently
        // tagged character falls back to the base class's own lookup.
        PlayerBase* p = player();
        if (p && p->object().activeInHierarchy() && p->object().tag() == "Player") return &p->object();
        return EnemyBattle::chaseTarget();
    }
    platform::SceneObject* playerRole() override {
        PlayerBase* p = player();
        return p ? p->getRoleTransform() : nullptr;
    }
    bool playerAlive() override {
        // A missing player counts as not alive, so this is false both after death and outside a
        // battle.
        PlayerBase* p = player();
        return p && p->playerState != PlayerStates::Die;
    }
    platform::Vec3 playerPosition() override {
        PlayerBase* p = player();
        // The origin stands in for a missing player and looks the same as a hero standing there;
        // playerAlive tells the two apart.
        return p ? p->transform().position() : platform::Vec3{0.f};
    }
    void hitPlayer(float damage, SkillEffectType eff, int sourceKind) override {
        PlayerBase* p = player();
        if (!p) return;
        // What the hero really lost, after shield and immunity, is what the report counts.
        const float before = p->nowHp;
        p->beAttacked(damage, eff);
        // A fall from 100 to 80 adds 20 under sourceKind. A hit that takes no hit points leaves no
        // entry.
        if (p->nowHp < before) EnemyTally::Instance().addHurt(sourceKind, before - p->nowHp);
    }
    void showBossTip() override {
        if (GameController* gc = controller()) gc->showBossTip();
    }
    void handleEnemyDie(EnemyBase& enemy) override {
        GameController* gc = controller();
        if (!gc) return;
        // The count and the kind are read before the controller handles the death, so the tally
        // does not depend on what that call does to the enemy.
        const int killsBefore = gc->hasKilledEnemysCount();
        const int kind = enemy.kindNumber();
        gc->handleEnemyDie(&enemy);
        // Only a death that raised the controller's own count is tallied, which keeps the tally in
        // step with the kill count if the controller passes over a death.
        if (gc->hasKilledEnemysCount() > killsBefore) EnemyTally::Instance().addKill(kind);
    }
    void CreateCoin(const platform::Vec3& pos, int count) override {
        if (GameController* gc = controller()) gc->CreateCoin(pos, count);
    }
    platform::Transform* gameObjGroup() override {
        GameController* gc = controller();
        return gc ? gc->gameObjGroup : nullptr;
    }
    Collectable* getPlayerNearExp(const platform::Vec3& pos) override {
        GameController* gc = controller();
        return gc ? gc->getPlayerNearExp(pos) : nullptr;
    }
    void loseExp(Collectable* exp) override {
        // The interface knows only Collectable while the controller takes an Exp; the cast gives
        // null for a collectable of another type.
        if (GameController* gc = controller()) gc->loseExp(dynamic_cast<Exp*>(exp));
    }
};

// The character's battle.
class PlayerLink final : public PlayerBattle {
public:
    PlayerBase* battlePlayer() override { return player(); }
    void nearestEnemies(int count, std::vector<Hittable*>& out) override {
        // Cleared before the controller is checked, so the caller gets an empty list outside a
        // battle and not the last volley's targets.
        out.clear();
        GameController* gc = controller();
        if (!gc) return;
        gc->getNearestEnemys(count, enemies_);
        // The pointers are copied one by one because a vector of EnemyBase pointers cannot be
        // passed as a vector of Hittable pointers, although each element converts.
        for (EnemyBase* e : enemies_) out.push_back(e);
    }
    platform::Transform* gameObjGroup() override {
        GameController* gc = controller();
        return gc ? gc->gameObjGroup : nullptr;
    }
    void playerDied() override {
        // The hero's death ends the battle as a failure, the same state that HudLink::leaveBattle
        // sets.
        if (GameController* gc = controller()) gc->setGameState(GameStates::Fail);
    }
    void skillApplied(SkillType type, int id) override {
        if (GameController* gc = controller()) gc->uplvSkillHandle(type, id);
    }

private:
    // The controller's answer before it is handed out; kept so that a volley does not allocate.
    std::vector<EnemyBase*> enemies_;
};

// The pickups' battle.
class PickupLink final : public PickupBattle {
public:
    bool inBattle() override { return controller() != nullptr; }
    void AddExp(int expCount, Exp* exp) override {
        if (GameController* gc = controller()) gc->AddExp(expCount, exp);
    }
    void AddCoin(int count, Coin* coin) override {
        if (GameController* gc = controller()) gc->AddCoin(count, coin);
    }
    platform::Transform* gameObjGroup() override {
        GameController* gc = controller();
        return gc ? gc->gameObjGroup : nullptr;
    }
    platform::Transform* gamePropsGroup() override {
        GameController* gc = controller();
        return gc ? gc->gamePropsGroup : nullptr;
    }
    GamePropsController* gamePropsController() override {
        GameController* gc = controller();
        return gc ? gc->gamePropsController : nullptr;
    }
    platform::SceneObject* playerObject() override {
        PlayerBase* p = player();
        return p ? &p->object() : nullptr;
    }
    float playerMaxHp() override {
        PlayerBase* p = player();
        return p ? p->getNowMaxHp() : 0.f;
    }
    void addPlayerHp(float hp) override {
        if (PlayerBase* p = player()) p->addHp(hp);
    }
    void addPlayerShield(float shield) override {
        if (PlayerBase* p = player()) p->addHudun(shield);
    }
    void makePlayerImmune(float seconds) override {
        if (PlayerBase* p = player()) p->getImmune(seconds);
    }
    float playerAttack() override {
        PlayerBase* p = player();
        // The condition covers both the player and its skill controller, so the attack is 0 until
        // both exist.
        return p && p->playerSkillController ? p->playerSkillController->getAttackAttributeValue() : 0.f;
    }
    void enemiesInRange(float range, const platform::Vec3& pos, std::vector<Hittable*>& out) override {
        // As in nearestEnemies, old results go first, so no battle means no enemies in range.
        out.clear();
        GameController* gc = controller();
        if (!gc) return;
        gc->getEnemysByRangeAndPos(range, pos, enemies_);
        for (EnemyBase* e : enemies_) out.push_back(e);
    }
    void takePowerUp(PropsType kind) override {
        if (GameController* gc = controller()) gc->takePowerUp(kind);
    }
    void openChest(const platform::Vec3& pos) override {
        if (GameController* gc = controller()) gc->openChest(pos);
    }

private:
    // Working list for enemiesInRange, reused from call to call so that its memory is kept.
    std::vector<EnemyBase*> enemies_;
};

// The HUD's battle.
class HudLink final : public HudBattle {
public:
    bool inBattle() override { return controller() != nullptr; }
    bool isGameing() override {
        GameController* gc = controller();
        return gc && gc->isGameing();
    }
    bool isPlaying() override {
        GameController* gc = controller();
        // Asks for the Playing state alone, whereas isGameing leaves the decision to the
        // controller.
        return gc && gc->gameState() == GameStates::Playing;
    }
    float battleStartTime() override {
        GameController* gc = controller();
        return gc ? gc->battleStartTime() : 0.f;
    }
    int32_t killCount() override {
        GameController* gc = controller();
        return gc ? gc->hasKilledEnemysCount() : 0;
    }
    int32_t levelId() override {
        GameController* gc = controller();
        return gc ? gc->nowLevelId() : 0;
    }
    int32_t battleLv() override {
        GameController* gc = controller();
        return gc ? gc->battleLv() : 0;
    }
    int32_t coinCount() override {
        GameController* gc = controller();
        return gc ? gc->getCoinCount() : 0;
    }
    const std::vector<SkillLvUpInfo>& takenSkills() override {
        GameController* gc = controller();
        // The result is a reference, so the empty case needs a list that outlives the call; none_
        // serves for that and is never filled.
        return gc ? gc->takenSkills() : none_;
    }
    const HeldAttriSkills* heroSkills() override {
        PlayerBase* p = player();
        // Points into the player's skill controller without copying, so it must not be kept after
        // the player is gone. Null means there is no hero to ask.
        return p && p->playerSkillController ? &p->playerSkillController->getNowAttriSkills() : nullptr;
    }
    HudBoss boss() override {
        GameController* gc = controller();
        if (!gc) return {};
        const EnemyBase* e = gc->liveBoss();
        // With no boss alive the default HudBoss is returned, the same answer as outside a battle.
        if (!e) return {};
        // Its hit points when it came: the chapter's (or the endless round's) raise included.
        return {e, e->nowHp, e->fullHp};
    }
    HudHero hero() override {
        PlayerBase* p = player();
        if (!p) return {};
        return {true, p->nowHp, p->getNowMaxHp(), p->transform().position()};
    }
    void liveEnemies(EnemySight& sight) override {
        GameController* gc = controller();
        if (!gc) return;
        // Dead and inactive enemies are passed over without asking sight. The walk stops as soon
        // as see returns false: if it does so at the third live enemy, the rest are not looked at.
        for (const EnemyBase* e : gc->enemyScripts())
            if (e && !e->isNotAlive() && e->object().activeInHierarchy() &&
                !sight.see(e->transform().position()))
                return;
    }
    void upLv() override {
        if (GameController* gc = controller()) gc->upLv();
    }
    void showLevelUpEffect() override {
        PlayerBase* p = player();
        if (p && p->playerUpLvEff) p->playerUpLvEff->showUpLvEff();
    }
    void chooseSkill(const SkillLvUpInfo& choice) override {
        if (GameController* gc = controller()) gc->chooseSkill(choice);
    }
    bool endless() override {
        GameController* gc = controller();
        return gc && gc->endless;
    }
    int32_t propsOnGround() override {
        GameController* gc = controller();
        return gc && gc->gamePropsController ? gc->gamePropsController->getNowPropsCount() : 0;
    }
    std::vector<std::pair<int32_t, int32_t>> killsByKind() override {
        GameController* gc = controller();
        return gc ? gc->killsByKind() : std::vector<std::pair<int32_t, int32_t>>{};
    }
    void rerollChoices() override {
        if (GameController* gc = controller()) gc->rerollChoices();
    }
    void skipChoice() override {
        if (GameController* gc = controller()) gc->skipChoice();
    }
    HudPowerUp powerUp(int index) override {
        PlayerBase* p = player();
        // The index is checked against kPowerUpKinds before it is used on kPowerUpSkillIds; one
        // out of range gets the default HudPowerUp, as does a missing player.
        if (!p || !p->playerSkillController || index < 0 || index >= kPowerUpKinds) return {};
        const int32_t id = kPowerUpSkillIds[index];
        // The order matters: the time left comes first, then the full time, both for the same
        // skill id.
        return {p->playerSkillController->powerUpTimeLeft(id), p->playerSkillController->powerUpFullTime(id)};
    }
    void leaveBattle() override {
        // Leaving early counts as a failed battle, just as the hero's death does.
        if (GameController* gc = controller()) gc->setGameState(GameStates::Fail);
    }

private:
    std::vector<SkillLvUpInfo> none_;
};

// The links live as long as the program, so the pointers given out by install stay valid from one
// battle to the next.
EnemyLink enemyLink;
PlayerLink playerLink;
PickupLink pickupLink;
HudLink hudLink;

}  // namespace

// Needed before the four sides can reach a battle through these links; it may run before a
// controller exists, since the links look for one only when called.
void BattleLinks::install() {
    EnemyBattle::install(&enemyLink);
    PlayerBattle::install(&playerLink);
    PickupBattle::install(&pickupLink);
    HudBattle::install(&hudLink);
}

void BattleLinks::uninstall() {
    // Each link is removed only while it is still the current one, so a link that someone else
    // installed in the meantime stays in place.
    if (&EnemyBattle::current() == &enemyLink) EnemyBattle::install(nullptr);
    if (&PlayerBattle::current() == &playerLink) PlayerBattle::install(nullptr);
    if (&PickupBattle::current() == &pickupLink) PickupBattle::install(nullptr);
    if (&HudBattle::current() == &hudLink) HudBattle::install(nullptr);
}

}  // namespace game
