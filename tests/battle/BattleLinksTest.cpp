// The battle's links: the four interfaces the player, the enemies, the pickups and the HUD see
// while a controller is the scene's, what they see without one, and a recorder a test installed.
#include "BattleFixture.h"
#include "battle/BattleLinks.h"
#include "core/Hittable.h"
#include "enemies/EnemyBattle.h"
#include "pickups/PickupBattle.h"
#include "player/PlayerBattle.h"
#include "support/GameControllerAccess.h"
#include "ui/HudBattle.h"

using game::EnemyBattle;
using game::HudBattle;
using game::PickupBattle;
using game::PlayerBattle;
using platform::Vec3;

namespace {

class BattleLinksTest : public BattleTest {};

TEST_F(BattleLinksTest, WhileTheControllerIsTheScenesTheLeavesReachItsBattle) {
    startLevel(1);
    game::TestEnemy& far = addEnemy(Vec3{9.f, 0.f, 0.f});
    game::TestEnemy& near = addEnemy(Vec3{2.f, 0.f, 0.f});
    game::GameControllerTestAccess::hasKilledEnemysCount(*gc) = 7;
    game::GameControllerTestAccess::getCoinCount(*gc) = 3;

    EXPECT_EQ(PlayerBattle::current().battlePlayer(), player);
    std::vector<game::Hittable*> targets;
    PlayerBattle::current().nearestEnemies(2, targets);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], &near) << "nearest first";
    EXPECT_EQ(targets[1], &far);
    EXPECT_EQ(PlayerBattle::current().gameObjGroup(), &gameObjGroup->transform());

    EXPECT_TRUE(PickupBattle::current().inBattle());
    EXPECT_EQ(PickupBattle::current().playerObject(), playerObj);
    PickupBattle::current().enemiesInRange(5.f, Vec3{0.f}, targets);
    EXPECT_EQ(targets, (std::vector<game::Hittable*>{&near})) << "only the one closer than 5";

    EXPECT_TRUE(HudBattle::current().isPlaying());
    EXPECT_EQ(HudBattle::current().killCount(), 7);
    EXPECT_EQ(HudBattle::current().coinCount(), 3);
    EXPECT_EQ(HudBattle::current().levelId(), gc->nowLevelId());
    EXPECT_EQ(EnemyBattle::current().gameObjGroup(), &gameObjGroup->transform());

    HudBattle::current().leaveBattle();
    EXPECT_EQ(gc->gameState(), game::GameStates::Fail) << "leaving ends the battle as lost";
}

TEST_F(BattleLinksTest, WithoutAControllerTheLeavesSeeNoBattle) {
    startLevel(1);
    addEnemy(Vec3{2.f, 0.f, 0.f});
    platform::SceneObject::destroy(gc->object());
    frames(1);
    ASSERT_EQ(game::GameController::Instance, nullptr);

    EXPECT_EQ(PlayerBattle::current().battlePlayer(), nullptr);
    std::vector<game::Hittable*> targets{nullptr};
    PlayerBattle::current().nearestEnemies(3, targets);
    EXPECT_TRUE(targets.empty());
    EXPECT_FALSE(PickupBattle::current().inBattle());
    EXPECT_EQ(PickupBattle::current().playerObject(), nullptr);
    EXPECT_FALSE(HudBattle::current().inBattle());
    EXPECT_FALSE(HudBattle::current().isGameing());
    EXPECT_EQ(HudBattle::current().coinCount(), 0);
    EXPECT_FALSE(EnemyBattle::current().playerAlive());
    EXPECT_EQ(EnemyBattle::current().gameObjGroup(), nullptr);
}

// A recorder a test installed is not taken away when the battle's links go.
class QuietHud final : public game::NoHudBattle {
public:
    bool inBattle() override { return true; }
    int32_t killCount() override { return 42; }
};

TEST_F(BattleLinksTest, ARecorderATestInstalledStaysWhenTheBattleGoes) {
    QuietHud hud;
    HudBattle::install(&hud);
    game::BattleLinks::uninstall();
    EXPECT_EQ(&HudBattle::current(), &hud);
    EXPECT_FALSE(PickupBattle::current().inBattle()) << "the battle's own links are gone";
    HudBattle::install(nullptr);
    EXPECT_FALSE(HudBattle::current().inBattle());
}

// The HUD's pointer reads where the live enemies and the hero stand, and nothing else.
TEST_F(BattleLinksTest, TheHudSeesWhereTheLiveEnemiesAndTheHeroStand) {
    startLevel(1);
    playerObj->transform().setPosition(Vec3{1.f, 0.f, 2.f});
    addEnemy(Vec3{9.f, 0.f, 0.f});
    game::TestEnemy& dead = addEnemy(Vec3{-4.f, 0.f, 0.f});
    game::TestEnemy& hidden = addEnemy(Vec3{0.f, 0.f, 30.f});
    addEnemy(Vec3{2.f, 0.f, -5.f});
    dead.enemyState = game::EnemyStates::Die;
    hidden.object().setActive(false);
    const std::vector<game::EnemyBase*> before = gc->enemyScripts();

    std::vector<Vec3> seen{Vec3{99.f}};
    HudBattle::current().liveEnemies(seen);
    EXPECT_EQ(seen, (std::vector<Vec3>{Vec3{9.f, 0.f, 0.f}, Vec3{2.f, 0.f, -5.f}}))
        << "the dead and the inactive are left out, and what was in the list before goes";
    EXPECT_EQ(gc->enemyScripts(), before) << "reading leaves the battle's list as it was";
    const game::HudHero hero = HudBattle::current().hero();
    EXPECT_TRUE(hero.present);
    EXPECT_EQ(hero.position, (Vec3{1.f, 0.f, 2.f}));
}

}  // namespace
