#include "battle/BattleMusic.h"

#include "battle/GameController.h"
#include "core/SoundConst.h"
#include "data/ConfigRecords.h"
#include "enemies/EnemyBase.h"
#include "platform/audio/Audio.h"

namespace game {

std::string_view BattleMusic::loopNow() {
    const GameController* gc = GameController::Instance;
    if (!gc || (gc->gameState() != GameStates::Playing && gc->gameState() != GameStates::Playing_Pause)) return {};
    for (const EnemyBase* e : gc->enemyScripts())
        if (e && e->enemyCfg && e->enemyCfg->IsBoss && !e->isNotAlive()) return SoundConst::MusicBoss;
    return SoundConst::MusicBattle;
}

void BattleMusic::onFrame() {
    const std::string_view loop = loopNow();
    if (!loop.empty()) platform::Audio::playMusic(loop);
}

}  // namespace game
