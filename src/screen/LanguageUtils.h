#pragma once
// Fills the fixed texts of a screen in the current language when its object starts: the
// settings panel of the home scene or the result page of the battle scene.
#include <cstdint>

#include "platform/scene/Component.h"

namespace platform {
class Label;
}

namespace game {

class LanguageUtils : public platform::Component {
public:
    // Which screen's texts are filled ("Luaguage": language, so spelt in the design).
    enum class LuaguageSceneType : int32_t { Home = 0, Battle = 1 };

    // Home scene: common texts 10, 11 and 12.
    platform::Label* settingBtn = nullptr;
    platform::Label* vibrateBtn = nullptr;
    platform::Label* settingExitTip = nullptr;
    // Battle scene: common texts 14, 15, 16 and 17.
    platform::Label* resultFailTitle = nullptr;
    platform::Label* resultSuccTitle = nullptr;
    platform::Label* continueBtn = nullptr;
    platform::Label* resultExitBtn = nullptr;
    LuaguageSceneType scene = LuaguageSceneType::Home;

protected:
    void onStart() override;

private:
    void fill(platform::Label* label, const char* field, int textId);
};

}  // namespace game
