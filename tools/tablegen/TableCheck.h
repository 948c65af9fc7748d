#pragma once
// Checks the loaded tables against what the game looks up without checking: references between
// tables, list lengths, the rows every reachable level needs, the fixed ids of the screens.
// Each problem reads "<Table> row N (ID i), <Field>: message"; an empty result means clean.
#include <string>
#include <vector>

namespace tablegen {

// The levels the game plays (1 to this), the prop ids a new save holds levels for (1 to this),
// the highest prop level, and the role a new save starts with.
inline constexpr int kMaxGameLv = 8;
inline constexpr int kDefaultMagicCount = 5;
inline constexpr int kMaxPropLv = 5;
inline constexpr int kDefaultRoleId = 1;
// The common texts the screens show, by id.
inline constexpr int kCommonTextIds[] = {1, 2, 3, 5, 10, 11, 12, 14, 15, 16, 17, 19, 20};

std::vector<std::string> checkTables();

}  // namespace tablegen
