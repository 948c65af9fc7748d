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
    // The run summary.
    platform::Label* chapterText = nullptr;
    platform::Label* timeText = nullptr;
    platform::Label* killText = nullptr;
    platform::Label* levelText = nullptr;
    platform::Label* upgradesText = nullptr;
    // The page's choices (may be null): after a win "Play again" and "Continue" (home, where the
    // next chapter waits); after a defeat "Try again" and "Home".
    platform::Label* playAgainLabel = nullptr;
    platform::SceneObject* continueButton = nullptr;
    platform::SceneObject* exitButton = nullptr;
    platform::Label* exitLabel = nullptr;

    // Shows the page once per battle; a second call does nothing.
    void showResult(ResultType type, float progress);
    void hideResult();
    // The page's buttons: hide it and go home.
    void returnHome();
    // "Play again": hide it and load the battle scene with the chapter just played as its
    // StringConst::ReplayLevelArg.
    void playAgain();

    bool isShown() const { return shown_; }
    // The chapter played, the summary's figures as shown.
    int playedLevel() const { return playedLevel_; }

protected:
    // The page is built hidden, so it starts when it is first shown.
    void onStart() override;

private:
    bool shown_ = false;
    bool paid_ = false;
    int playedLevel_ = 0;

    void showSummary();
    void showChoices(ResultType type);
};

}  // namespace game
