/*
 * Shows one timed line of text: show sets the deadline and switches the object on, then onFrame or
 * hide switches it off.
 */
#include "ui/UIBattleTip.h"

#include "core/GameUtils.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

namespace game {

void UIBattleTip::show(int textId) {
    shown_ = textId;
    // Set anew on each call, so a replacing line gets its full time.
    until_ = platform::GameTime::time() + showSeconds;
    if (text) text->setText(GameUtils::getLanguageCommonString(textId));
    object().setActive(true);
}

void UIBattleTip::hide() {
    shown_ = 0;
    object().setActive(false);
}

void UIBattleTip::onFrame() {
    if (shown_ != 0 && platform::GameTime::time() >= until_) {
        shown_ = 0;
        object().setActive(false);
    }
}

}  // namespace game
