/*
 * Draws the hero's level bar and plays its count-up as one tween sequence held in seq. Activation
 * empties the bar and records the fill's height in expDelta.y, which later width changes reuse, so
 * it must come before them. Each new update kills the running sequence first, so two never pull at
 * the same fill.
 */
#include "ui/UIExp.h"

#include <string>

#include "core/GameUtils.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiRect.h"
#include "ui/HudBattle.h"

namespace game {

void UIExp::onActivated() {
    initUI();
}

void UIExp::onStart() {
    platform::checkSceneRefs(*this, "UIExp", {SCENE_REF(expImg), SCENE_REF(lvLabel)});
}

void UIExp::initUI() {
    seq.kill();
    const float height = expImg->size().y;
    expDelta = platform::Vec2{0.f, height};
    nowShowLv = 1;
    setFill(0.f);
    FreshLv(1);
}

void UIExp::FreshLv(int lv) {
    lvLabel->setText(GameUtils::getLanguageCommonString(2) + std::to_string(lv));
}

void UIExp::setFill(float width) {
    expImg->setSize(platform::Vec2{width, expDelta.y});
}

// Runs as a callback between two fills. nowShowLv moves one level at a time here, so an update
// that cuts the count-up short goes on from the level on the label.
void UIExp::showLevelGained() {
    nowShowLv += 1;
    FreshLv(nowShowLv);
    setFill(0.f);
    GameUtils::Vibrate(kLevelUpVibrateMs);
    HudBattle::current().showLevelUpEffect();
}

void UIExp::showLevelAt(int lv, float p) {
    seq.kill();
    nowShowLv = lv;
    FreshLv(lv);
    expDelta.x = p * kFullBarWidth;
    setFill(expDelta.x);
}

void UIExp::FreshPlayerExp(int lv, float p) {
    seq.kill();
    const float width = p * kFullBarWidth;
    platform::SceneObject& owner = expImg->object();
    seq = platform::Tweens::sequence(owner);
    auto fillTween = [this, &owner](float from, float to, float seconds) {
        return platform::Tweens::value(owner, platform::Vec3{from, 0.f, 0.f}, platform::Vec3{to, 0.f, 0.f},
                                       seconds, [this](const platform::Vec3& v) { setFill(v.x); });
    };
    const float current = expImg->size().x;
    // From level 1 to 3 with p 0.5: two fills to the full width, each followed by a level step,
    // then a single upLv, then a fill from 0 to half, 0.2 + 0.2 + 0.3 s in all.
    if (nowShowLv < lv) {
        float from = current;
        for (int i = nowShowLv; i < lv; ++i) {
            seq.append(fillTween(from, kFullBarWidth, kLevelFillSeconds));
            seq.appendCallback([this] { showLevelGained(); });
            from = 0.f;
        }
        seq.appendCallback([] { HudBattle::current().upLv(); });
        expDelta.x = width;
        seq.append(fillTween(0.f, width, kAfterLevelSeconds));
    } else {
        expDelta.x = width;
        seq.append(fillTween(current, width, kFillSeconds));
        GameUtils::Vibrate(kFillVibrateMs);
    }
}

}  // namespace game
