#include "enemies/EnemyBattle.h"

#include "battle/GameController.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyTally.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerBase.h"

namespace game {

namespace {

// The live battle: everything goes through the battle controller of the scene.
class ControllerBattle final : public EnemyBattle {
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
        if (GameController* gc = GameController::Instance) gc->showBossTip();
    }
    void handleEnemyDie(EnemyBase& enemy) override {
        GameController* gc = GameController::Instance;
        if (!gc) return;
        const int killsBefore = gc->hasKilledEnemysCount;
        const int kind = enemy.kindNumber();
        gc->handleEnemyDie(&enemy);
        if (gc->hasKilledEnemysCount > killsBefore) EnemyTally::Instance().addKill(kind);
    }
    void CreateCoin(const platform::Vec3& pos, int count) override {
        if (GameController* gc = GameController::Instance) gc->CreateCoin(pos, count);
    }
    platform::Transform* gameObjGroup() override {
        GameController* gc = GameController::Instance;
        return gc ? gc->gameObjGroup : nullptr;
    }
    Exp* getPlayerNearExp(const platform::Vec3& pos) override {
        GameController* gc = GameController::Instance;
        return gc ? gc->getPlayerNearExp(pos) : nullptr;
    }
    void loseExp(Exp* exp) override {
        if (GameController* gc = GameController::Instance) gc->loseExp(exp);
    }

private:
    static PlayerBase* player() {
        GameController* gc = GameController::Instance;
        return gc ? gc->playerScript : nullptr;
    }
};

ControllerBattle controllerBattle;
EnemyBattle* installed = nullptr;

}  // namespace

EnemyBattle& EnemyBattle::current() {
    return installed ? *installed : controllerBattle;
}

void EnemyBattle::install(EnemyBattle* b) {
    installed = b;
}

}  // namespace game
