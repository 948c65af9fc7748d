#pragma once
// The battle's side of what the leaves need from it. The player, the enemies, the pickups and
// the HUD each name in a header of their own what they need from the battle around them
// (EnemyBattle, ...) and never include the battle; here the battle implements those
// interfaces, every call going to GameController::Instance (a call without a controller answers
// nothing), and installs them. The controller installs them when it becomes the one of its
// scene and takes them away when it goes; a test that fakes a controller installs them itself.
namespace game {

struct BattleLinks {
    static void install();
    // Takes away those that are still the battle's; a recorder a test installed stays.
    static void uninstall();
};

}  // namespace game
