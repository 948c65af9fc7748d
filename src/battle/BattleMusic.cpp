/*
 * Works out each frame, from the controller's state and whether a boss lives, which loop belongs
 * to the battle and requests it; outside a battle it requests nothing.
 */
#include "battle/BattleMusic.h"

#include "battle/GameController.h"
#include "core/SoundConst.h"
#include "platform/audio/Audio.h"

namespace game {

std::string_view BattleMusic::loopNow() {
    GameController* gc = GameController::Instance;
    if (!gc || (gc->gameState() != GameStates::Playing && gc->gameState() != GameStates::Playing_Pause))
        return {};
    return gc->liveBoss() ? SoundConst::MusicBoss : SoundConst::MusicBattle;
}

void BattleMusic::onFrame() {
    const std::string_view loop = loopNow();
    if (!loop.empty()) platform::Audio::playMusic(loop);
}

}  // namespace game
