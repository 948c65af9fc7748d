/*
 * Drives the battle HUD through its public calls and reads back what it shows: counters, the
 * progress and level bars, the boss tip and the pause panel. Each test opens its own HUD with
 * openHud() and then lets game time pass with runUntil() or frames(). Bars are judged by the width
 * of their fill image, where 490 units are a full bar. Timed effects are checked shortly before
 * and shortly after the moment they are due, measured from a start time read before the call. Time
 * scale matters throughout, because tweens and delayed hides follow game time and stand still at
 * 0.
 */
#include <string>

#include "HudFixture.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiRect.h"
#include "ui/UIExp.h"
#include "ui/UILv.h"

namespace {

using game::GameUtils;
using platform::GameTime;

// The bars fill by changing the image's width, so this width over 490 is the share on show.
float fillWidth(const platform::UiRect* r) {
    return r->size().x;
}

TEST_F(HudTest, BattleStartShowsTheGroupWithZeroCountersAndNoPausePanel) {
    game::GameUIController& ui = openHud();
    // The counters, the pause panel and the group are first put into the opposite of the expected
    // state, so the checks after changeBattleModel() cannot pass on values left over from opening.
    ui.freshNowGetExpCountText(7);
    ui.freshNowGetCoinCountText(12);
    EXPECT_EQ(ui.nowGetCoinCountText->text(), "12");
    ui.pauseGamePanel->setActive(true);
    ui.GameUIGroup->setActive(false);

    ui.changeBattleModel();
    EXPECT_TRUE(ui.GameUIGroup->activeSelf());
    EXPECT_FALSE(ui.pauseGamePanel->activeSelf());
    EXPECT_EQ(ui.nowGetExpCountText->text(), "0");
    EXPECT_EQ(ui.nowGetCoinCountText->text(), "0");
}

TEST_F(HudTest, ProgressBarShowsTheSavedChapterAndResetsOnActivation) {
    // The chapter is saved before the HUD opens, since the label is compared right after opening,
    // with no refresh in between.
    save().setGameLv(3);
    game::GameUIController& ui = openHud();
    game::UILv& bar = *ui.uiLv;
    EXPECT_EQ(bar.lvLabel->text(), GameUtils::getLanguageCommonString(1) + "3");
    EXPECT_FLOAT_EQ(fillWidth(bar.lvProgressImg), 0.f);
    const float height = bar.lvProgressImg->size().y;
    EXPECT_GT(height, 0.f);

    bar.FreshLvProgress(1.f);
    // 0.25 s is past the 0.2 s tween, so the fill has reached the full 490 and the drop to 0 after
    // reactivation is plain to see.
    runUntil(GameTime::time(), 0.25f);
    EXPECT_FLOAT_EQ(fillWidth(bar.lvProgressImg), 490.f);
    // Switching the object off and on must bring the width back to 0 while leaving the height
    // alone; a reset of the whole size would make the bar invisible for good.
    bar.object().setActive(false);
    bar.object().setActive(true);
    EXPECT_FLOAT_EQ(fillWidth(bar.lvProgressImg), 0.f);
    EXPECT_FLOAT_EQ(bar.lvProgressImg->size().y, height) << "the fill keeps its height";
}

// A share of p fills p x 490 units in 0.2 s, starting from wherever the fill is.
TEST_F(HudTest, ProgressBarTweensToItsShareInPointTwoSeconds) {
    struct Case {
        float first;
        float second;  // requested 0.1 s after the first; < 0 for none
        float width;
    };
    // The first three run one tween to its end. {1, 0.2} turns round on the way to 490 and shrinks
    // or grows to 0.2 x 490 = 98, and {0.25, 1} is sent further on before it has reached 122.5.
    const Case cases[] = {
        {0.5f, -1.f, 245.f}, {1.f, -1.f, 490.f}, {0.f, -1.f, 0.f}, {1.f, 0.2f, 98.f}, {0.25f, 1.f, 490.f}};
    game::GameUIController& ui = openHud();
    game::UILv& bar = *ui.uiLv;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        // One bar serves all the cases, and a tween starts from the width it finds, so each case
        // begins with a reset.
        bar.initUI();
        const float start = GameTime::time();
        bar.FreshLvProgress(c.first);
        if (c.second < 0.f) {
            runUntil(start, 0.1f);
            // A share of 0 has no way to travel: its width is 0 from start to end, and both checks
            // would fail.
            if (c.first > 0.f) {
                EXPECT_GT(fillWidth(bar.lvProgressImg), 0.f);
                EXPECT_LT(fillWidth(bar.lvProgressImg), c.width) << "still on its way after 0.1 s";
            }
            runUntil(start, 0.21f);
        } else {
            runUntil(start, 0.1f);
            const float midway = fillWidth(bar.lvProgressImg);
            const float restart = GameTime::time();
            bar.FreshLvProgress(c.second);
            // A frame of 1 ms lets the new tween write the fill once while it has hardly moved.
            // The 12 units of tolerance cover that step, and the width must still be close to the
            // one read before the call.
            frames(1, 0.001f);
            EXPECT_NEAR(fillWidth(bar.lvProgressImg), midway, 12.f)
                << "the new tween starts where the fill is";
            runUntil(restart, 0.21f);
        }
        EXPECT_FLOAT_EQ(fillWidth(bar.lvProgressImg), c.width);
        // lvDelta.x holds the width the tween aims at, so it must agree with the fill once the
        // tween is over.
        EXPECT_FLOAT_EQ(bar.lvDelta.x, c.width);
    }
}

TEST_F(HudTest, LevelBarFillsInHalfASecondAndVibratesBriefly) {
    game::GameUIController& ui = openHud();
    game::UIExp& bar = *ui.uiExp;
    EXPECT_EQ(bar.nowShowLv, 1);
    EXPECT_EQ(bar.lvLabel->text(), GameUtils::getLanguageCommonString(2) + "1");
    const float start = GameTime::time();
    // The level stays at 1, so no count-up comes first: the fill takes the whole 0.5 s to reach
    // 0.5 x 490 = 245, and one short vibration of 10 ms goes out at the call itself.
    bar.FreshPlayerExp(1, 0.5f);
    const auto& calls = platform::VibrationBridge::instance().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].milliseconds, 10);
    runUntil(start, 0.45f);
    EXPECT_LT(fillWidth(bar.expImg), 245.f);
    runUntil(start, 0.51f);
    EXPECT_FLOAT_EQ(fillWidth(bar.expImg), 245.f);
    EXPECT_EQ(bar.nowShowLv, 1);
}

TEST_F(HudTest, LevelBarCountsUpEveryLevelGainedThenFillsToTheShare) {
    game::GameUIController& ui = openHud();
    game::UIExp& bar = *ui.uiExp;
    const float start = GameTime::time();
    // From level 1 to 3 the bar counts two levels at 0.2 s each, then fills for 0.3 s. The level
    // changes at 0.2 and 0.4 s and the fill ends at 0.7 s, and the checks sit just around these
    // times.
    bar.FreshPlayerExp(3, 0.5f);
    // The target width is set at the call, long before the fill gets there.
    EXPECT_FLOAT_EQ(bar.expDelta.x, 245.f);
    runUntil(start, 0.15f);
    EXPECT_EQ(bar.nowShowLv, 1);
    runUntil(start, 0.21f);
    EXPECT_EQ(bar.nowShowLv, 2);
    EXPECT_EQ(bar.lvLabel->text(), GameUtils::getLanguageCommonString(2) + "2");
    runUntil(start, 0.41f);
    EXPECT_EQ(bar.nowShowLv, 3);
    runUntil(start, 0.71f);
    EXPECT_FLOAT_EQ(fillWidth(bar.expImg), 245.f);
    int levelUps = 0;
    for (const auto& call : platform::VibrationBridge::instance().calls())
        levelUps += call.milliseconds == 60;
    EXPECT_EQ(levelUps, 2) << "one 60 ms vibration per level gained";
    // Two calls in total, both of 60 ms, mean that the 10 ms vibration of a plain gain is not sent
    // when levels are gained.
    EXPECT_EQ(platform::VibrationBridge::instance().callCount(), 2u);
}

TEST_F(HudTest, BossTipHidesTwoSecondsAfterTheFirstCall) {
    game::GameUIController& ui = openHud();
    EXPECT_FALSE(ui.bossTip->activeSelf());
    // Each call starts its own two-second hide. The calls at 0 and 1 s hide at 2 and 3 s, so the
    // first hide ends the tip after only one second of the second call, and the later hide must do
    // no harm.
    const float start = GameTime::time();
    ui.showBossTip();
    EXPECT_TRUE(ui.bossTip->activeSelf());
    runUntil(start, 1.f);
    ui.showBossTip();  // cut short by the first call's hide
    runUntil(start, 1.95f);
    EXPECT_TRUE(ui.bossTip->activeSelf());
    runUntil(start, 2.02f);
    EXPECT_FALSE(ui.bossTip->activeSelf());
    runUntil(start, 2.9f);
    EXPECT_FALSE(ui.bossTip->activeSelf());
    runUntil(start, 3.02f);
    EXPECT_FALSE(ui.bossTip->activeSelf()) << "the second hide finds it hidden";
}

TEST_F(HudTest, BossTipFreezesWithTheTimeScaleAndStopsWithTheHud) {
    game::GameUIController& ui = openHud();
    ui.showBossTip();
    GameTime::setTimeScale(0.f);
    frames(300);
    EXPECT_TRUE(ui.bossTip->activeSelf()) << "5 s of frames at time scale 0 hide nothing";
    GameTime::setTimeScale(1.f);

    // Switching the HUD off takes the tip down and ends the pending hide with it. Time runs again
    // by now, so a surviving hide would fire within the 2.5 s that follow.
    ui.object().setActive(false);
    EXPECT_FALSE(ui.bossTip->activeSelf());
    ui.object().setActive(true);
    ui.bossTip->setActive(true);  // shown by hand: no routine of the earlier call is left to hide it
    runUntil(GameTime::time(), 2.5f);
    EXPECT_TRUE(ui.bossTip->activeSelf());
}

TEST_F(HudTest, PauseFreezesTheBattleAndResumeOnlyHidesThePanel) {
    game::GameUIController& ui = openHud();
    ui.onClickPauseBtn();
    EXPECT_TRUE(ui.pauseGamePanel->activeSelf());
    EXPECT_EQ(GameTime::timeScale(), 0.f);
    ui.onClickResumeBtn();
    EXPECT_FALSE(ui.pauseGamePanel->activeSelf());
    // Game time is compared exactly: after resume it must not advance at all over 30 frames, as
    // the scale is still 0.
    const float frozen = GameTime::time();
    frames(30);
    EXPECT_EQ(GameTime::timeScale(), 0.f);
    EXPECT_EQ(GameTime::time(), frozen);
}

}  // namespace
