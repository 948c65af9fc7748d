#pragma once
// Process-wide settings that are not saved.
#include <cstdint>

namespace game {

enum class LanguageEnum : int32_t { CN = 0, EN = 1 };

class GlobalData {
public:
    static GlobalData& Instance();

    // Interface language: the text column of the language tables, the platform region and the
    // login flow. Chinese unless the command line asks for English.
    LanguageEnum language = LanguageEnum::CN;
    // The highest level id; a won level raises the saved level only while below it.
    int32_t maxLv = 8;
};

}  // namespace game
