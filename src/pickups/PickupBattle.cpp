#include "pickups/PickupBattle.h"

namespace game {

namespace {

class NoBattle final : public PickupBattle {
public:
    bool inBattle() override { return false; }
    void AddExp(int, Exp*) override {}
    void AddCoin(int, Coin*) override {}
    platform::Transform* gameObjGroup() override { return nullptr; }
    platform::Transform* gamePropsGroup() override { return nullptr; }
    GamePropsController* gamePropsController() override { return nullptr; }
    platform::SceneObject* playerObject() override { return nullptr; }
    float playerMaxHp() override { return 0.f; }
    void addPlayerHp(float) override {}
    void addPlayerShield(float) override {}
    void makePlayerImmune(float) override {}
    float playerAttack() override { return 0.f; }
    // Clearing matters even here: a caller may pass a list it reuses, which still holds enemies
    // from an earlier query.
    void enemiesInRange(float, const platform::Vec3&, std::vector<Hittable*>& out) override { out.clear(); }
};

NoBattle noBattle;
PickupBattle* installed = nullptr;

}  // namespace

PickupBattle& PickupBattle::current() {
    return installed ? *installed : noBattle;
}

void PickupBattle::install(PickupBattle* b) {
    installed = b;
}

}  // namespace game
