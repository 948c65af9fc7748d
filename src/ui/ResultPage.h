#pragma once
// The result page of a battle: pays the coins picked up and the chapter's bonus (core/Campaign)
// into the savings, keeps the records and totals, reports the result and, after a win of the
// highest chapter opened, opens the next one (up to the last one).
#include "core/Campaign.h"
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
    // How the coins were paid (the payout rule), and the chapter's records with a "new record"
    // line when the battle set one. Optional.
    platform::Label* payoutText = nullptr;
    platform::Label* recordText = nullptr;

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
    // The coins the battle paid (picked up plus the chapter's bonus), whether the chapter had
    // been won before, and whether the battle set a record.
    int payout() const { return payout_; }
    bool replay() const { return replay_; }
    const Campaign::NewRecords& newRecords() const { return newRecords_; }

protected:
    // The page is built hidden, so it starts when it is first shown.
    void onStart() override;

private:
    bool shown_ = false;
    bool paid_ = false;
    int playedLevel_ = 0;
    int payout_ = 0;
    bool replay_ = false;
    Campaign::NewRecords newRecords_;

    void showSummary();
    void showChoices(ResultType type);
    void showCampaign(bool won, float progress, int32_t picked, bool newRecord);
};

}  // namespace game
