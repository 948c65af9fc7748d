/*
 * Shows a pooled toast: initText puts it on the top layer, fits the strip to the text and starts
 * floatUp, which lifts the strip frame by frame and then recycles the object.
 */
#include "startup/ToastText.h"

#include <algorithm>

#include "core/GameObjectPool.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Ui.h"

namespace game {

void ToastText::initText(std::string_view str) {
    // Toasts sit on the top layer, above every scene canvas, and outlive a scene change.
    transform().setParent(&platform::UiSystem::topLayer().transform(), false);
    object().setActive(true);
    if (text) text->setText(str);
    if (strip) {
        // A text 300 units wide gets a 360-unit strip; the width stays between 240 and 1180.
        const float width = text ? std::clamp(text->preferredSize().x + 60.f, 240.f, 1180.f) : 480.f;
        strip->setSize(platform::Vec2{width, 64.f});
        strip->setAnchoredPosition(platform::Vec2{0.f, 0.f});
    }
    startRoutine("float", floatUp());
}

platform::Routine ToastText::floatUp() {
    float shown = 0.f;
    while (shown < showSeconds) {
        co_await platform::nextFrame();
        shown += platform::GameTime::unscaledDeltaTime();
        // The min holds the strip at rise when the last frame overshoots showSeconds.
        if (strip) strip->setAnchoredPosition(platform::Vec2{0.f, rise * std::min(shown / showSeconds, 1.f)});
    }
    GameObjectPool::Instance().RecycleObj(object());
}

}  // namespace game
