/*
 * Gates vibration on the player's saved setting before handing it to the device bridge, fetches
 * texts by id from two language tables, and fills numbered marks in a text. Both lookups share one
 * template that picks the column from GlobalData's language at each call, so a language switch
 * shows at the next lookup.
 */
#include "core/GameUtils.h"

#include <set>
#include <utility>

#include "core/GlobalData.h"
#include "core/PlayerData.h"
#include "data/ConfigManagers.h"
#include "platform/log/Log.h"
#include "platform/vibration/VibrationBridge.h"

namespace game {
namespace {

template <typename Manager>
std::string lookUp(const Manager& manager, std::string_view table, int id) {
    if (const auto* row = manager.GetDataByID(id))
        return GlobalData::Instance().language == LanguageEnum::EN ? row->EN : row->CN;
    // One line per missing id, so a label refreshed every frame does not flood the log.
    static std::set<std::pair<std::string_view, int>> reported;
    // The set stores a view of the table name, not a copy, so callers must pass text that outlives
    // it, as the literals below do.
    if (reported.emplace(table, id).second) platform::logError("text {} is missing from {}", id, table);
    return "#" + std::to_string(id);
}

}  // namespace

void GameUtils::Vibrate(int milliseconds) {
    if (!PlayerData::Instance().AllowVibrate()) return;
    platform::VibrationBridge::instance().VibrateForGivenDuration(milliseconds);
}

void GameUtils::Vibrate_Long(std::span<const int64_t> milliseconds) {
    if (!PlayerData::Instance().AllowVibrate()) return;
    platform::VibrationBridge::instance().CustomVibrate(milliseconds);
}

std::string GameUtils::getLanguageString(int id) {
    return lookUp(data::LanguageCfgMgr::Instance(), "LanguageCfg", id);
}

std::string GameUtils::getLanguageCommonString(int id) {
    return lookUp(data::LanguageCommonCfgMgr::Instance(), "LanguageCommonCfg", id);
}

// With "&1/&2" and the texts "3" and "5", the passes give "3/&2", then "3/5", and the missing "&3"
// ends the loop.
std::string GameUtils::fillPlaceholders(std::string_view originStr, std::span<const std::string> texts) {
    std::string text(originStr);
    for (std::size_t n = 1;; ++n) {
        const std::string mark = std::string(AND_STR) + std::to_string(n);
        std::size_t at = text.find(mark);
        if (at == std::string::npos || n > texts.size()) return text;
        const std::string& with = texts[n - 1];
        // The search resumes behind the inserted text, so an argument that contains its own mark
        // cannot loop forever.
        for (; at != std::string::npos; at = text.find(mark, at + with.size()))
            text.replace(at, mark.size(), with);
    }
}

}  // namespace game
