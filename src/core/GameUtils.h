#pragma once
// Small shared services: vibration through the device's bridge, text lookup in the current
// language, numbered placeholders ("&1", "&2", ...), the order-randomising list copy and the
// dictionary text of the saved level maps.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/DictText.h"
#include "core/NumberText.h"
#include "platform/random/Random.h"

namespace game {

class GameUtils {
public:
    static constexpr std::string_view AND_STR = "&";

    // Vibrates for that long; nothing at all while the player has vibration switched off.
    static void Vibrate(int milliseconds);
    // Plays a pattern of alternating pause and vibration lengths; nothing while switched off.
    static void Vibrate_Long(std::span<const int64_t> milliseconds);
    static bool IsAndroid() { return true; }
    static void CancelVibrate() {}

    // The text of a LanguageCfg / LanguageCommonCfg row in the current language (English only
    // when the language is EN). An id missing from its table gives "#" and the id, with one log
    // line per id.
    static std::string getLanguageString(int id);
    static std::string getLanguageCommonString(int id);

    // Replaces "&1" by the first argument, "&2" by the second and so on, every occurrence, and
    // stops at the first number the text does not hold; a placeholder beyond the arguments is
    // left as written. Numbers take their default text form (floats: at most 7 digits).
    template <typename... Args>
    static std::string getFormatString(std::string_view originStr, const Args&... arrs) {
        const std::string texts[] = {std::string(), toText(arrs)...};
        return fillPlaceholders(originStr, std::span<const std::string>(texts).subspan(1));
    }
    template <typename T>
    static std::string getFormatStringByArr(std::string_view originStr, std::span<const T> arrs) {
        std::vector<std::string> texts;
        texts.reserve(arrs.size());
        for (const T& a : arrs) texts.push_back(toText(a));
        return fillPlaceholders(originStr, texts);
    }
    template <typename T>
    static std::string getFormatStringByArr(std::string_view originStr, const std::vector<T>& arrs) {
        return getFormatStringByArr(originStr, std::span<const T>(arrs));
    }
    template <typename T>
    static std::string getFormatStringByArr(std::string_view originStr, std::initializer_list<T> arrs) {
        return getFormatStringByArr(originStr, std::span<const T>(arrs.begin(), arrs.size()));
    }
    static std::string fillPlaceholders(std::string_view originStr, std::span<const std::string> texts);

    // A new list of myList's elements in random order; myList is left empty.
    template <typename T>
    static std::vector<T> ListRandom(std::vector<T>& myList) {
        std::vector<T> result;
        result.reserve(myList.size());
        for (int k = static_cast<int>(myList.size()); k > 0; --k) {
            const int i = platform::Random::range(0, k);
            result.push_back(std::move(myList[static_cast<std::size_t>(i)]));
            myList.erase(myList.begin() + i);
        }
        return result;
    }

    // The dictionary text of the saved level maps; a broken text throws DictTextError.
    static IntMap GetRoleInfoDic(std::string_view roleInfoStr) { return readDictText(roleInfoStr); }
    template <typename T>
    static std::string GetStringByDic(const OrderedMap<T, T>& dic) {
        return writeDictText(dic);
    }

    // The default text form of a value.
    static std::string toText(std::string_view s) { return std::string(s); }
    static std::string toText(const char* s) { return std::string(s); }
    static std::string toText(bool b) { return b ? "True" : "False"; }
    template <typename T>
    requires std::is_arithmetic_v<T>
    static std::string toText(T value) {
        if constexpr (std::is_floating_point_v<T>)
            return formatFloat(static_cast<float>(value));
        else
            return std::to_string(value);
    }
};

}  // namespace game
