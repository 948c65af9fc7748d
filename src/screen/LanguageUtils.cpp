/*
 * Sets the label texts once, at start, from the common text table; a language change after that
 * does not reach them. The scene value picks which group of labels is filled, so the labels of the
 * other group may stay unset without a warning.
 */
#include "screen/LanguageUtils.h"

#include "core/GameUtils.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphics.h"

namespace game {

void LanguageUtils::onStart() {
    switch (scene) {
        case LuaguageSceneType::Battle:
            fill(resultFailTitle, "resultFailTitle", 14);
            fill(resultSuccTitle, "resultSuccTitle", 15);
            fill(continueBtn, "continueBtn", 16);
            fill(resultExitBtn, "resultExitBtn", 17);
            break;
        case LuaguageSceneType::Home:
            fill(settingBtn, "settingBtn", 10);
            fill(vibrateBtn, "vibrateBtn", 11);
            fill(settingExitTip, "settingExitTip", 12);
            break;
    }
}

void LanguageUtils::fill(platform::Label* label, const char* field, int textId) {
    // An unset label costs only its own text; field serves to name it in the log.
    if (!label) {
        platform::logWarn("LanguageUtils on {}: {} is not set, its text {} is not shown", object().name(),
                          field, textId);
        return;
    }
    label->setText(GameUtils::getLanguageCommonString(textId));
}

}  // namespace game
