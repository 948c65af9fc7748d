#pragma once
// The result page of a battle: pays the coins picked up into the savings, reports the result
// and, after a win, opens the next chapter (up to the last one).
#include "platform/scene/Component.h"
#include "ui/GameUIController.h"

namespace platform {
class Label;
class SceneObject;
}  // namespace platform

namespace game {

class ResultPage : public platform::Component {
public:
    // Set by the scene.
    platform::SceneObject* failPanel = nullptr;
    platform::SceneObject* succPanel = nullptr;
    platform::Label* coinCountText = nullptr;

    // Shows the page once per battle; a second call does nothing.
    void showResult(ResultType type, float progress);
    void hideResult();
    // The page's buttons: hide it and go home.
    void returnHome();

    bool isShown() const { return shown_; }

private:
    bool shown_ = false;
    bool paid_ = false;
};

}  // namespace game
