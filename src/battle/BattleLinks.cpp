#include "battle/BattleLinks.h"

#include "battle/GameController.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyBattle.h"
#include "enemies/EnemyTally.h"
#include "pickups/Exp.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerBase.h"

namespace game {

namespace {

GameController* controller() {
    return GameController::Instance;
}

PlayerBase* player() {
    GameController* gc = controller();
    return gc ? gc->playerScript : nullptr;
}

// The enemies' battle.
class EnemyLink final : public EnemyBattle {
public:
    platform::SceneObject* playerRole() override {
        PlayerBase* p = player();
        return p ? p->getRoleTransform() : nullptr;
    }
    bool playerAlive() override {
        PlayerBase* p = player();
        return p && p->playerState != PlayerStates::Die;
    }
    platform::Vec3 playerPosition() override {
        PlayerBase* p = player();
        return p ? p->transform().position() : platform::Vec3{0.f};
    }
    void hitPlayer(float damage, SkillEffectType eff, int sourceKind) override {
        PlayerBase* p = player();
        if (!p) return;
        // What the hero really lost, after shield and immunity, is what the report counts.
        const float before = p->nowHp;
        p->beAttacked(damage, eff);
        if (p->nowHp < before) EnemyTally::Instance().addHurt(sourceKind, before - p->nowHp);
    }
    void showBossTip() override {
        if (GameController* gc = controller()) gc->showBossTip();
    }
    void handleEnemyDie(EnemyBase& enemy) override {
        GameController* gc = controller();
        if (!gc) return;
        const int killsBefore = gc->hasKilledEnemysCount;
        const int kind = enemy.kindNumber();
        gc->handleEnemyDie(&enemy);
        if (gc->hasKilledEnemysCount > killsBefore) EnemyTally::Instance().addKill(kind);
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
        if (GameController* gc = controller()) gc->loseExp(dynamic_cast<Exp*>(exp));
    }
};

EnemyLink enemyLink;

}  // namespace

void BattleLinks::install() {
    EnemyBattle::install(&enemyLink);
}

void BattleLinks::uninstall() {
    if (&EnemyBattle::current() == &enemyLink) EnemyBattle::install(nullptr);
}

}  // namespace game
