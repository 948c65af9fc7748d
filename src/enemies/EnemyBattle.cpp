/*
 * Keeps the single pointer through which enemies reach the running battle, and falls back to a
 * battle that does nothing, so callers of current() never have to test for a missing one.
 */
#include "enemies/EnemyBattle.h"

#include "platform/scene/SceneObject.h"

namespace game {

namespace {

// No battle: no player to hurt or follow, nobody to report to.
class NoBattle final : public EnemyBattle {
public:
    platform::SceneObject* playerRole() override { return nullptr; }
    bool playerAlive() override { return false; }
    platform::Vec3 playerPosition() override { return platform::Vec3{0.f}; }
    void hitPlayer(float, SkillEffectType, int) override {}
    void showBossTip() override {}
    void handleEnemyDie(EnemyBase&) override {}
    void CreateCoin(const platform::Vec3&, int) override {}
    platform::Transform* gameObjGroup() override { return nullptr; }
    Collectable* getPlayerNearExp(const platform::Vec3&) override { return nullptr; }
    void loseExp(Collectable*) override {}
};

NoBattle noBattle;
EnemyBattle* installed = nullptr;

}  // namespace

// NoBattle does not override this, so a tagged object can be found even while no battle is
// installed.
platform::SceneObject* EnemyBattle::chaseTarget() {
    return platform::SceneObject::findWithTag("Player");
}

EnemyBattle& EnemyBattle::current() {
    return installed ? *installed : noBattle;
}

// Replaces the previous pointer without keeping or deleting it; after nullptr, current() returns
// noBattle again.
void EnemyBattle::install(EnemyBattle* b) {
    installed = b;
}

}  // namespace game
