/*
 * Refreshes the power-up badges from the battle every frame: hides those not running, stacks the
 * rest without gaps and updates their seconds and bars.
 */
#include "ui/UIPowerUps.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiRect.h"
#include "ui/HudBattle.h"

namespace game {

bool UIPowerUps::shown(int index) const {
    const Badge& b = badges[static_cast<std::size_t>(index)];
    return b.rect && b.rect->object().activeSelf();
}

void UIPowerUps::onFrame() {
    HudBattle& battle = HudBattle::current();
    int slot = 0;
    for (int i = 0; i < kPowerUpKinds; ++i) {
        const auto k = static_cast<std::size_t>(i);
        Badge& b = badges[k];
        if (!b.rect) continue;
        const HudPowerUp p = battle.powerUp(i);
        const bool on = p.left > 0.f;
        if (b.rect->object().activeSelf() != on) b.rect->object().setActive(on);
        if (!on) {
            // Zero differs from any running count (at least 1), so the label is written anew when
            // the kind runs again.
            seconds_[k] = 0;
            continue;
        }
        platform::Vec2 pos = b.rect->anchoredPosition();
        // Kinds 0 and 2 running at slotHeight 40 stand at y 0 and -40.
        pos.y = -static_cast<float>(slot) * slotHeight;
        b.rect->setAnchoredPosition(pos);
        ++slot;
        const int secs = static_cast<int>(std::ceil(p.left));
        if (secs != seconds_[k]) {
            seconds_[k] = secs;
            if (b.seconds) b.seconds->setText(std::to_string(secs) + "s");
        }
        if (b.fill) {
            // With 3 s left of 12 the share is 0.25, a width of 30 at fillWidth 120; with no full
            // time given the bar stays full.
            const float share = p.full > 0.f ? std::min(p.left / p.full, 1.f) : 1.f;
            b.fill->sizeDelta.x = share * fillWidth;
        }
    }
}

}  // namespace game
