#pragma once
// Test traces name the game's states and kinds ("Attack2", "Playing_Pause") where gtest would
// print their numbers. gtest finds these PrintTo overloads by argument-dependent lookup, so every
// test that compares or traces one of these enums includes this header (the game fixtures do).
#include <cstddef>
#include <ostream>

#include "battle/GameStates.h"
#include "core/EventConst.h"
#include "core/GlobalData.h"
#include "core/SkillTypes.h"
#include "enemies/EnemyStates.h"
#include "pickups/Exp.h"
#include "player/PlayerStates.h"
#include "ui/home/HomePanel.h"

namespace enumnames {

// The name of `value` in `names` (the members in order from 0), or "<type>(<number>)" for a
// value outside the enumeration.
template <typename E, std::size_t N>
void print(E value, const char* type, const char* const (&names)[N], std::ostream* os) {
    const auto n = static_cast<long long>(value);
    if (n >= 0 && static_cast<std::size_t>(n) < N)
        *os << names[static_cast<std::size_t>(n)];
    else
        *os << type << '(' << n << ')';
}

}  // namespace enumnames

namespace game {

inline void PrintTo(EnemyStates s, std::ostream* os) {
    *os << enemyStateName(s);
}
inline void PrintTo(GameStates s, std::ostream* os) {
    enumnames::print(s, "GameStates", {"Home", "Playing", "Playing_Pause", "Succ", "Fail"}, os);
}
inline void PrintTo(PlayerStates s, std::ostream* os) {
    enumnames::print(s, "PlayerStates", {"Idle", "Move", "Die", "Succ"}, os);
}
inline void PrintTo(SkillEffectType t, std::ostream* os) {
    enumnames::print(t, "SkillEffectType", {"Empty", "BeatBack", "BeatFly", "SlowDown", "Dizziness"}, os);
}
inline void PrintTo(SkillType t, std::ostream* os) {
    enumnames::print(t, "SkillType", {"Attribute", "Special", "Coin"}, os);
}
inline void PrintTo(const SkillLvUpInfo& choice, std::ostream* os) {
    PrintTo(choice.skillType, os);
    *os << ' ' << choice.skillId;
}
inline void PrintTo(LanguageEnum l, std::ostream* os) {
    enumnames::print(l, "LanguageEnum", {"CN", "EN"}, os);
}
inline void PrintTo(FlyTextType t, std::ostream* os) {
    enumnames::print(t, "FlyTextType", {"DamageText", "HurtText", "GetCoin", "AddHp", "AddHudun"}, os);
}
inline void PrintTo(ExpStates s, std::ostream* os) {
    enumnames::print(s, "ExpStates", {"CanCollect", "Pool"}, os);
}
inline void PrintTo(HomePanel p, std::ostream* os) {
    enumnames::print(p, "HomePanel", {"Home", "Role", "Magic"}, os);
}

}  // namespace game
