#pragma once
// A test's hands on the battle controller's private parts: its hooks, its steps, and its battle
// state, so that a test can set up the battle it wants (the state a level start would give, a
// list of enemies of its own) and then watch the controller work.
#include <vector>

#include "battle/GameController.h"
#include "core/EventConst.h"

namespace game {

struct GameControllerTestAccess {
    static void frame(GameController& gc) { gc.onFrame(); }
    static void initLv(GameController& gc, int lv) { gc.initLv(lv); }
    static void intSkillIdPool(GameController& gc, int lv) { gc.intSkillIdPool(lv); }
    // The chapter's rules (elites, rerolls, skips, the boss's phase) for chapter lv, as a level
    // start sets them, without the rest of the start.
    static void initVariety(GameController& gc, int lv) {
        gc.nowLevelId_ = lv;
        gc.initVariety();
    }
    static void clearEnemy(GameController& gc) { gc.clearEnemy(); }
    static void pause(GameController& gc) {
        NullEventArgs none;
        gc.OnGamePause(nullptr, none);
    }
    static void resume(GameController& gc) {
        NullEventArgs none;
        gc.OnGameResume(nullptr, none);
    }

    static GameStates& gameState(GameController& gc) { return gc.gameState_; }
    static int32_t& hasKilledEnemysCount(GameController& gc) { return gc.hasKilledEnemysCount_; }
    // The live list to change by hand. The controller then looks for its bosses afresh, the next
    // time it is asked: take the list anew for each change.
    static std::vector<EnemyBase*>& enemyScripts(GameController& gc) {
        gc.bossesStale_ = true;
        return gc.enemyScripts_;
    }
    static std::vector<Exp*>& expScripts(GameController& gc) { return gc.expScripts_; }
    static std::vector<Coin*>& coinScripts(GameController& gc) { return gc.coinScripts_; }
    static int32_t& getCoinCount(GameController& gc) { return gc.getCoinCount_; }
    static std::vector<int32_t>& canUseAttriSkillIds(GameController& gc) { return gc.canUseAttriSkillIds_; }
    static float& lvLastTime(GameController& gc) { return gc.lvLastTime_; }
};

}  // namespace game
