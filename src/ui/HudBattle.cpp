/*
 * Keeps the one installed battle pointer without owning it, and lends out a shared NoHudBattle
 * while that pointer is null.
 */
#include "ui/HudBattle.h"

namespace game {

namespace {

NoHudBattle noBattle;
HudBattle* installed = nullptr;

}  // namespace

HudBattle& HudBattle::current() {
    return installed ? *installed : noBattle;
}

void HudBattle::install(HudBattle* b) {
    installed = b;
}

}  // namespace game
