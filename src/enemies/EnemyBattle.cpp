#include "enemies/EnemyBattle.h"

#include "battle/GameController.h"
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
    void hitPlayer(float damage, SkillEffectType eff) override {
        if (PlayerBase* p = player()) p->beAttacked(damage, eff);
    }
    void showBossTip() override {
        if (GameController* gc = GameController::Instance) gc->showBossTip();
    }
    void handleEnemyDie(EnemyBase& enemy) override {
        if (GameController* gc = GameController::Instance) gc->handleEnemyDie(&enemy);
    }
    void CreateCoin(const platform::Vec3& pos, int count) override {
        if (GameController* gc = GameController::Instance) gc->CreateCoin(pos, count);
    }
    platform::Transform* gameObjGroup() override {
        GameController* gc = GameController::Instance;
        return gc ? gc->gameObjGroup : nullptr;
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
