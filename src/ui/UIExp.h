#pragma once
// The level bar ("Exp": the hero's experience; the chapter's bar is UILv): the hero's level in
// this battle and the share of its experience, with a count-up sequence for levels gained.
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "ui/UIBars.h"

namespace platform {
class Label;
class UiRect;
}  // namespace platform

namespace game {

class UIExp : public platform::Component {
public:
    // Set by the scene: the bar's fill and the label.
    platform::UiRect* expImg = nullptr;
    platform::Label* lvLabel = nullptr;
    // The fill's target width and its height.
    platform::Vec2 expDelta{0.f};
    // The level shown. [Limit: >= 1]
    int32_t nowShowLv = 1;
    platform::TweenHandle seq;

    // Level 1, empty fill; runs each time the bar is activated.
    void initUI();
    void FreshLv(int lv);
    // Counts the bar up to level lv (one full fill per level gained, then upLv) and fills it to p.
    void FreshPlayerExp(int lv, float p);
    // A battle going on from a checkpoint: the bar stands at level lv, share p filled, at once
    // (no count-up, so no level-up is raised for levels already rewarded).
    void showLevelAt(int lv, float p);

    static constexpr float kLevelFillSeconds = 0.2f;
    static constexpr float kAfterLevelSeconds = 0.3f;
    static constexpr float kFillSeconds = 0.5f;
    static constexpr int kLevelUpVibrateMs = 60;
    static constexpr int kFillVibrateMs = 10;

protected:
    // The scene sets the references while the bar is inactive, so activation sees them too.
    void onActivated() override;
    void onStart() override;

private:
    void setFill(float width);
    void showLevelGained();
};

}  // namespace game
