/*
 * Keeps the single pointer through which the player code reaches the running battle. While none is
 * installed, current() hands out noBattle, which answers with null or an empty list, so callers
 * needn't test the battle itself.
 */
#include "player/PlayerBattle.h"

namespace game {

namespace {

class NoBattle final : public PlayerBattle {
public:
    PlayerBase* battlePlayer() override { return nullptr; }
    void nearestEnemies(int, std::vector<Hittable*>& out) override { out.clear(); }
    platform::Transform* gameObjGroup() override { return nullptr; }
    void playerDied() override {}
    void skillApplied(SkillType, int) override {}
};

NoBattle noBattle;
PlayerBattle* installed = nullptr;

}  // namespace

PlayerBattle& PlayerBattle::current() {
    return installed ? *installed : noBattle;
}

void PlayerBattle::install(PlayerBattle* b) {
    installed = b;
}

}  // namespace game
