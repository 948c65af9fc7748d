/*
 * Picks, shows and times out the hint line, one at a time. Each frame first closes a line whose
 * time is up, then, in a running battle that is not endless, asks dueHint for the next one and
 * claims it in the save before showing it.
 */
#include "ui/UIFirstRunHints.h"

#include "core/GameUtils.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Graphics.h"
#include "ui/HudBattle.h"

namespace game {

std::optional<Campaign::Hint> UIFirstRunHints::dueHint(const Moment& now, int shownMask) {
    using H = Campaign::Hint;
    // The entries must stand in the order of Campaign::Hint's values, as the index becomes both
    // the hint and its mask bit: with one kill and mask 1 (bit 0 set), index 1 is returned.
    const bool due[Campaign::kHintCount] = {now.runningSeconds >= 0.5f, now.kills >= 1, now.coins >= 1,
                                            now.propsOnGround >= 1};
    for (int i = 0; i < Campaign::kHintCount; ++i)
        if (due[i] && !(shownMask & (1 << i))) return static_cast<H>(i);
    return std::nullopt;
}

void UIFirstRunHints::dismiss() {
    showing_.reset();
    if (band) band->setActive(false);
}

void UIFirstRunHints::onFrame() {
    const float now = platform::GameTime::time();
    if (showing_ && now >= until_) dismiss();
    if (showing_) return;
    HudBattle& battle = HudBattle::current();
    if (!battle.isPlaying() || battle.endless()) return;
    if (!Campaign::hintsOpen()) {
        setEnabled(false);
        return;
    }
    const Moment m{now - battle.battleStartTime(), battle.killCount(), battle.coinCount(),
                   battle.propsOnGround()};
    const std::optional<Campaign::Hint> due = dueHint(m, shownMask_);
    if (!due) return;
    // Marked before the save is asked, so a hint it refuses is not tried again every frame and a
    // later one gets its turn.
    shownMask_ |= 1 << static_cast<int>(*due);
    // Shown once for the save: a hint the save marks shown already is not shown again.
    if (!Campaign::takeHint(*due)) return;
    showing_ = due;
    until_ = now + showSeconds;
    if (text)
        text->setText(GameUtils::getLanguageCommonString(Campaign::hintText(*due)) + "   (" +
                      GameUtils::getLanguageCommonString(Campaign::kHintCloseText) + ")");
    if (band) band->setActive(true);
}

}  // namespace game
