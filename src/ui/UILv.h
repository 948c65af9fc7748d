#pragma once
// The chapter bar ("Lv": the chapter; the hero's level bar is UIExp): the chapter label and the
// share of the chapter's enemies spawned.
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "ui/UIBars.h"

namespace platform {
class Label;
class UiRect;
}  // namespace platform

namespace game {

class UILv : public platform::Component {
public:
    // Set by the scene: the bar's fill (its width shows the share) and the label.
    platform::UiRect* lvProgressImg = nullptr;
    platform::Label* lvLabel = nullptr;
    // The fill's target width and its height.
    platform::Vec2 lvDelta{0.f};
    platform::TweenHandle seq;

    // Empties the bar and shows the saved chapter; runs each time the bar is activated.
    void initUI();
    void FreshLv(int lv);
    // Grows (or shrinks) the fill to p x 490 in 0.2 s from wherever it is.
    void FreshLvProgress(float p);

    static constexpr float kProgressSeconds = 0.2f;

protected:
    void onActivated() override;
    void onStart() override;
};

}  // namespace game
