/*
 * Counts kills and hurts by enemy kind in one shared instance; a kind outside 0 to 99, such as
 * 100, lands in entry 0.
 */
#include "enemies/EnemyTally.h"

#include "platform/log/Singletons.h"

namespace game {

EnemyTally& EnemyTally::Instance() {
    static EnemyTally instance;
    return instance;
}

namespace {
// Assigns over the instance in place, so references to it stay valid.
const platform::Singletons::Registration kTallyReset{platform::Singletons::Stage::Game, "EnemyTally",
                                                     [] { EnemyTally::Instance() = EnemyTally{}; }};
}  // namespace

void EnemyTally::addKill(int kind) {
    kills[static_cast<std::size_t>(slot(kind))] += 1;
}

void EnemyTally::addHurt(int kind, float damage) {
    KindHurt& h = hurt[static_cast<std::size_t>(slot(kind))];
    h.hits += 1;
    h.damage += static_cast<double>(damage);
}

}  // namespace game
