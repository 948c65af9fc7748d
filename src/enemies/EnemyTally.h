#pragma once
// What the enemies did in the battles of this process, by enemy kind (table id % 100): kills,
// and the hits and damage the hero took (after shield and immunity). The counters only grow;
// whoever watches one battle keeps the values at its start and takes the difference.
#include <array>

namespace game {

struct KindHurt {
    int hits = 0;
    double damage = 0.0;
};

class EnemyTally {
public:
    static constexpr int kKinds = 100;  // kind numbers 0 to 99; 0 is an unknown source

    static EnemyTally& Instance();

    void addKill(int kind);
    void addHurt(int kind, float damage);

    std::array<int, kKinds> kills{};
    std::array<KindHurt, kKinds> hurt{};

private:
    static int slot(int kind) { return kind >= 0 && kind < kKinds ? kind : 0; }
};

}  // namespace game
