#include "core/GamePause.h"

#include "core/EventConst.h"
#include "core/EventManager.h"
#include "platform/time/GameTime.h"

namespace game {
namespace {

constexpr PauseReason kBattleReasons[] = {PauseReason::LevelUpChoice, PauseReason::PausePanel,
                                          PauseReason::AwaitingSteer, PauseReason::FocusLost};

uint32_t bit(PauseReason r) {
    return uint32_t{1} << static_cast<int>(r);
}

uint32_t battleMask() {
    uint32_t m = 0;
    for (PauseReason r : kBattleReasons) m |= bit(r);
    return m;
}

}  // namespace

void GamePause::hold(PauseReason reason, void* sender) {
    if (held(reason)) return;
    platform::Pause::hold(static_cast<int>(reason));
    if (reason == PauseReason::LevelUpChoice)
        EventManager::Instance().SendEvent(sender, EventConst::OnGamePause);
}

bool GamePause::lift(PauseReason reason, void* sender) {
    if (!held(reason)) return false;
    const uint32_t had = platform::Pause::lift(static_cast<int>(reason));
    if (had == 0) return false;
    if ((had & battleMask()) != 0) EventManager::Instance().SendEvent(sender, EventConst::OnGameResume);
    return true;
}

bool GamePause::held(PauseReason reason) {
    return platform::Pause::held(static_cast<int>(reason));
}

bool GamePause::paused() {
    return platform::Pause::paused();
}

bool GamePause::steer(void* sender) {
    if (!waitingForSteer()) return false;
    // Steering comes only to a window with the focus: a loss still held is over.
    lift(PauseReason::FocusLost);
    lift(PauseReason::AwaitingSteer, sender);
    return true;
}

void GamePause::closePanel() {
    if (!held(PauseReason::PausePanel)) return;
    // The wait first, so that time never runs between the two.
    hold(PauseReason::AwaitingSteer);
    lift(PauseReason::PausePanel);
}

bool GamePause::waitingForSteer() {
    return (platform::Pause::reasons() & ~bit(PauseReason::FocusLost)) == bit(PauseReason::AwaitingSteer);
}

void GamePause::endBattle() {
    // Dropped, not lifted: a screen's reason still holding must not send a resume later.
    platform::Pause::drop(battleMask());
}

}  // namespace game
