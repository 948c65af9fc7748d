#pragma once
// The settings panel: the vibration switch and the language choice. A new language is saved
// at once and shown from the next start on; until then the panel says so.
#include "core/GlobalData.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
class Label;
class Toggle;
}  // namespace platform

namespace game {

class UISettingPanel : public platform::Component {
public:
    // Set by the scene.
    platform::Toggle* vibrateToggle = nullptr;
    // The two language buttons' faces, highlighted by the chosen language, and the note that
    // the choice waits for the next start (shown while it differs from the running language).
    platform::Image* languageCnBg = nullptr;
    platform::Image* languageEnBg = nullptr;
    platform::Label* languageNote = nullptr;
    platform::Vec4 chosenColor{0.93333334f, 0.6862745f, 0.f, 1.f};
    platform::Vec4 otherColor{0.23137255f, 0.24705882f, 0.34117648f, 1.f};

    // The switch's value change.
    void onVibrateToggleChange();
    // The language buttons.
    void onClickLanguage(LanguageEnum language);

protected:
    void onActivated() override;
    void onStart() override;

private:
    void freshLanguage(LanguageEnum chosen);
};

}  // namespace game
