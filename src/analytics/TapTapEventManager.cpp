/*
 * Turns a game event into an event name and a small JSON text and hands both to the platform's
 * analytics. The public event methods convert their numbers to text, build the JSON with one of
 * the two properties overloads and pass it to TrackTapTapCustomEvent, the one place here that
 * calls platform::Analytics. Nothing is kept between calls, so the events need no particular
 * order.
 */
#include "analytics/TapTapEventManager.h"

#include <fmt/format.h>

#include "core/NumberText.h"
#include "platform/services/Analytics.h"

namespace game {

std::string TapTapEventManager::properties(std::string_view name, std::string_view value) {
    // A doubled brace is fmt's escape for a literal one. Name and value go in unescaped, so
    // neither may hold a quote or a backslash.
    return fmt::format("{{\"{}\":\"{}\"}}", name, value);
}

std::string TapTapEventManager::properties(std::string_view name1, std::string_view value1,
                                           std::string_view name2, std::string_view value2) {
    return fmt::format("{{\"{}\":\"{}\",\"{}\":\"{}\"}}", name1, value1, name2, value2);
}

void TapTapEventManager::TapTapEventStartLv(int lvId) {
    TrackTapTapCustomEvent(StartLv, properties(Param_LVID, std::to_string(lvId)));
}

void TapTapEventManager::TapTapEventLvSucc(int lvId) {
    TrackTapTapCustomEvent(LvSucc, properties(Param_LVID, std::to_string(lvId)));
}

void TapTapEventManager::TapTapEventLvFail(int lvId, float lvProgress) {
    TrackTapTapCustomEvent(
        LvFail, properties(Param_LVID, std::to_string(lvId), Param_LvProgress, formatFloat(lvProgress)));
}

void TapTapEventManager::TapTapEventSetVibrate(int vibrateSwitch) {
    TrackTapTapCustomEvent(SetVibrate, properties(Param_VibrateSwitch, std::to_string(vibrateSwitch)));
}

void TapTapEventManager::TapTapEventHomeUpdate(int homeUpdateId, float homeUpdateLv) {
    TrackTapTapCustomEvent(HomeUpdate, properties(Param_HomeUpdateId, std::to_string(homeUpdateId),
                                                  Param_HomeUpdateLv, formatFloat(homeUpdateLv)));
}

void TapTapEventManager::TrackTapTapCustomEvent(std::string_view eventName, std::string_view props) {
    platform::Analytics::trackEvent(eventName, props);
}

}  // namespace game
