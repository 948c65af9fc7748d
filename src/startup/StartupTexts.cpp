/*
 * Finds a start-up line by its id, first in the language table and then, when that has no such
 * row, in the compiled-in rows, and fills in the arguments.
 */
#include "startup/StartupTexts.h"

#include "StartupTextRows.h"
#include "core/GameUtils.h"
#include "core/GlobalData.h"
#include "data/ConfigManagers.h"

namespace game {

std::string_view builtInStartupText(int id, bool chinese) {
    // A plain scan: of two rows with the same id, the first would win.
    for (const auto& row : startup_rows::kRows)
        if (row.id == id) return chinese ? row.cn : row.en;
    return {};
}

std::string startupText(StartupText id, std::string_view arg1, std::string_view arg2) {
    const int n = static_cast<int>(id);
    const bool cn = GlobalData::Instance().language == LanguageEnum::CN;
    std::string text;
    if (const auto* row = data::LanguageCommonCfgMgr::Instance().GetDataByID(n))
        text = cn ? row->CN : row->EN;
    else
        text = builtInStartupText(n, cn);
    const std::string args[] = {std::string(arg1), std::string(arg2)};
    return GameUtils::fillPlaceholders(text, args);
}

}  // namespace game
