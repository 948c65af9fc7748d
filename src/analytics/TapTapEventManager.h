#pragma once
// The game's analytics events (TapTap: the platform the game is published on): level start, success and
// failure, the vibration switch and a home upgrade. Each event carries its properties as one JSON object text
// without blanks in which every value is a string, numbers included: {"#lvId":"2","#lvProgress":"0.5"}.
#include <string>
#include <string_view>

namespace game {

class TapTapEventManager {
public:
    static constexpr std::string_view StartLv = "#startLv";
    static constexpr std::string_view LvSucc = "#succ";
    static constexpr std::string_view LvFail = "#fail";
    static constexpr std::string_view HomeUpdate = "#homeUpdate";
    static constexpr std::string_view SetVibrate = "#setVibrate";
    static constexpr std::string_view Param_LVID = "#lvId";
    static constexpr std::string_view Param_LvProgress = "#lvProgress";
    static constexpr std::string_view Param_HomeUpdateId = "#homeUpdateId";
    static constexpr std::string_view Param_HomeUpdateLv = "#homeUpdateLv";
    static constexpr std::string_view Param_VibrateSwitch = "#vibrateSwitch";

    static void TapTapEventStartLv(int lvId);
    // lvId: the level that was won, taken before the saved level is raised.
    static void TapTapEventLvSucc(int lvId);
    // lvProgress: the share of the level done, 0 to 1.
    static void TapTapEventLvFail(int lvId, float lvProgress);
    // vibrateSwitch: 1 when vibration was switched on, 2 when off.
    static void TapTapEventSetVibrate(int vibrateSwitch);
    static void TapTapEventHomeUpdate(int homeUpdateId, float homeUpdateLv);

    // The properties texts, with one and with two properties.
    static std::string properties(std::string_view name, std::string_view value);
    static std::string properties(std::string_view name1, std::string_view value1, std::string_view name2,
                                  std::string_view value2);

private:
    static void TrackTapTapCustomEvent(std::string_view eventName, std::string_view properties);
};

}  // namespace game
