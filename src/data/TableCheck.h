#pragma once
// Checks the loaded tables against what the game looks up without checking: references between
// tables, list lengths, the rows every reachable level needs, the fixed ids of the screens.
// Each problem reads "<Table> row N (ID i), <Field>: message"; an empty result means clean.
// `tablegen check` lists them; the game refuses a data file that has any (loadCheckedConfig).
#include <stdexcept>
#include <string>
#include <vector>

namespace data {

// The levels the game plays (1 to this), the prop ids a new save holds levels for (1 to this),
// the highest prop level, and the role a new save starts with.
inline constexpr int kMaxGameLv = 8;
inline constexpr int kDefaultMagicCount = 5;
inline constexpr int kMaxPropLv = 5;
inline constexpr int kDefaultRoleId = 1;
// The common texts the screens show, by id.
inline constexpr int kCommonTextIds[] = {1, 2, 3, 5, 10, 11, 12, 14, 15, 16, 17, 19, 20};

std::vector<std::string> checkTables();

// Loaded tables that fail the checks: the message names the first problem and how many more.
class ConfigCheckError : public std::runtime_error {
public:
    explicit ConfigCheckError(std::vector<std::string> problems);
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

// Loads the data file as ConfigManager::LoadConfig does, then checks it: throws ConfigCheckError
// when the tables are inconsistent (the tables stay loaded, for a look).
void loadCheckedConfig(const std::string& path);

// The shortest decimal text that reads back to the same float32 ("null" when not finite,
// which JSON cannot hold).
std::string floatText(float value);

}  // namespace data
