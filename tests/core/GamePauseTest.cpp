// The game's one pause: reasons held and lifted in the orders play brings them, the time scale
// they leave, and the pause and resume events that go out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GamePause.h"
#include "platform/time/GameTime.h"

using namespace game;

namespace {

// The calls a step can make on GamePause; the switch in the test maps each one to its function.
enum class Do { Hold, Lift, ClosePanel, Steer, EndBattle };

struct Step {
    Do what;
    // Only Hold and Lift read the reason. The other steps in the table name Panel just to reach
    // scaleAfter, which comes after it in the positional initializer.
    PauseReason reason = PauseReason::PausePanel;
    float scaleAfter;  // the time scale the step leaves
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> events;  // in the order sent
    bool waitingAtEnd = false;        // the resume hint's question
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

constexpr PauseReason Choice = PauseReason::LevelUpChoice;
constexpr PauseReason Panel = PauseReason::PausePanel;
constexpr PauseReason Upright = PauseReason::Upright;
constexpr PauseReason Focus = PauseReason::FocusLost;

// One run per Case. The handlers are bound to this object and the event bus outlives it, so
// whatever SetUp adds TearDown must remove.
class GamePauseTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // The pause is process-wide state, so one left by an earlier test is ended before the
        // listeners go on.
        platform::GameTime::reset();
        EventManager::Instance().AddEvent(EventConst::OnGamePause, {this, &GamePauseTest::onPause});
        EventManager::Instance().AddEvent(EventConst::OnGameResume, {this, &GamePauseTest::onResume});
    }
    void TearDown() override {
        // A freshly built pair of object and method has to match the one added in SetUp.
        EventManager::Instance().RemoveEvent(EventConst::OnGamePause, {this, &GamePauseTest::onPause});
        EventManager::Instance().RemoveEvent(EventConst::OnGameResume, {this, &GamePauseTest::onResume});
        // Some cases end paused on purpose, with the scale at 0; later tests must not start that
        // way.
        platform::GameTime::reset();
    }
    void onPause(void*, GameEventArgs&) { events.emplace_back("pause"); }
    void onResume(void*, GameEventArgs&) { events.emplace_back("resume"); }
    // Both handlers append to one list, so the order between pause and resume is checked as well
    // as their number.
    std::vector<std::string> events;
};

TEST_P(GamePauseTest, ReasonsLeaveTheTimeScaleAndSendTheEvents) {
    const Case& c = GetParam();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        switch (s.what) {
            case Do::Hold:
                GamePause::hold(s.reason);
                break;
            case Do::Lift:
                GamePause::lift(s.reason);
                break;
            case Do::ClosePanel:
                // Closing the panel does not restart time: the scale stays 0 until a steer step,
                // and waitingForSteer() is true meanwhile.
                GamePause::closePanel();
                break;
            case Do::Steer:
                GamePause::steer(nullptr);
                break;
            case Do::EndBattle:
                // Drops Panel and Choice without a resume event but leaves Upright held, so the
                // scale may still be 0 afterwards.
                GamePause::endBattle();
                break;
        }
        // Exact comparison works because the table expects only 0 and 1.
        EXPECT_EQ(platform::GameTime::timeScale(), s.scaleAfter) << "after step " << i + 1;
        EXPECT_EQ(GamePause::paused(), s.scaleAfter == 0.f) << "after step " << i + 1;
    }
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(GamePause::waitingForSteer(), c.waitingAtEnd);
}

// The events follow from the reasons. Holding Choice sends "pause", while Panel, Upright and Focus
// send nothing when held. The lift that ends the pause sends "resume" if Choice or Panel was part
// of it, even when the last reason lifted is Upright. Steering ends the wait after a closed panel
// and takes a lost focus with it, but does nothing while the panel is up or the window is upright.
INSTANTIATE_TEST_SUITE_P(
    Orders, GamePauseTest,
    ::testing::Values(
        Case{"panel_then_resume_then_steering",
             {{Do::Hold, Panel, 0.f}, {Do::ClosePanel, Panel, 0.f}, {Do::Steer, Panel, 1.f}},
             {"resume"}},
        Case{"resume_waits_for_steering", {{Do::Hold, Panel, 0.f}, {Do::ClosePanel, Panel, 0.f}}, {}, true},
        Case{
            "steering_with_the_panel_up_does_nothing", {{Do::Hold, Panel, 0.f}, {Do::Steer, Panel, 0.f}}, {}},
        Case{"steering_while_playing_sends_nothing", {{Do::Steer, Panel, 1.f}}, {}},
        Case{"level_up_choice_pauses_and_resumes",
             {{Do::Hold, Choice, 0.f}, {Do::Lift, Choice, 1.f}},
             {"pause", "resume"}},
        Case{"an_upright_window_alone_sends_nothing",
             {{Do::Hold, Upright, 0.f}, {Do::Lift, Upright, 1.f}},
             {}},
        Case{"a_choice_made_while_upright_goes_on_when_landscape",
             {{Do::Hold, Choice, 0.f},
              {Do::Hold, Upright, 0.f},
              {Do::Lift, Choice, 0.f},
              {Do::Lift, Upright, 1.f}},
             {"pause", "resume"}},
        Case{"upright_while_waiting_takes_no_steering",
             {{Do::Hold, Panel, 0.f},
              {Do::ClosePanel, Panel, 0.f},
              {Do::Hold, Upright, 0.f},
              {Do::Steer, Panel, 0.f},
              {Do::Lift, Upright, 0.f},
              {Do::Steer, Panel, 1.f}},
             {"resume"}},
        Case{"focus_back_keeps_the_panel",
             {{Do::Hold, Focus, 0.f},
              {Do::Hold, Panel, 0.f},
              {Do::Lift, Focus, 0.f},
              {Do::ClosePanel, Panel, 0.f},
              {Do::Steer, Panel, 1.f}},
             {"resume"}},
        Case{"steering_after_a_focus_loss_goes_on",
             {{Do::Hold, Focus, 0.f},
              {Do::Hold, Panel, 0.f},
              {Do::ClosePanel, Panel, 0.f},
              {Do::Steer, Panel, 1.f}},
             {"resume"}},
        Case{"waiting_with_the_focus_lost_shows_the_hint",
             {{Do::Hold, Panel, 0.f}, {Do::Hold, Focus, 0.f}, {Do::ClosePanel, Panel, 0.f}},
             {},
             true},
        Case{"the_end_of_the_battle_drops_its_reasons_quietly",
             {{Do::Hold, Panel, 0.f}, {Do::Hold, Choice, 0.f}, {Do::EndBattle, Panel, 1.f}},
             {"pause"}},
        Case{"the_end_of_the_battle_leaves_the_upright_screen",
             {{Do::Hold, Choice, 0.f},
              {Do::Hold, Upright, 0.f},
              {Do::EndBattle, Panel, 0.f},
              {Do::Lift, Upright, 1.f}},
             {"pause"}},
        Case{
            "holding_twice_is_holding_once",
            {{Do::Hold, Panel, 0.f}, {Do::Hold, Panel, 0.f}, {Do::Lift, Panel, 1.f}, {Do::Lift, Choice, 1.f}},
            {"resume"}}));

// What the engine's pause answers a lift: the reasons the whole pause had, once it ends.
TEST(PauseTest, TheLastLiftAnswersEveryReasonThePauseHad) {
    // Reasons here are plain bit numbers, and the answer is a mask of them. Starting from a reset
    // keeps bits of an earlier pause out of it.
    platform::GameTime::reset();
    using platform::Pause;
    EXPECT_EQ(Pause::lift(3), 0u) << "nothing held";
    Pause::hold(1);
    Pause::hold(3);
    EXPECT_EQ(Pause::lift(1), 0u) << "3 still holds";
    EXPECT_EQ(platform::GameTime::timeScale(), 0.f);
    // A reason that joins midway counts too, although 1 has already been lifted by then.
    Pause::hold(4);
    EXPECT_EQ(Pause::lift(3), 0u);
    // The mask holds bits 1, 3 and 4, so 2 + 8 + 16 = 26, not only the bit lifted last.
    EXPECT_EQ(Pause::lift(4), (1u << 1) | (1u << 3) | (1u << 4));
    EXPECT_EQ(platform::GameTime::timeScale(), 1.f);
    Pause::hold(2);
    // Had the old bits stayed, this would be 30 instead of 4.
    EXPECT_EQ(Pause::lift(2), 1u << 2) << "a new pause starts afresh";
    // kMaxReasons is the first number out of range. If this hold or the next were taken, paused()
    // would be true below.
    Pause::hold(Pause::kMaxReasons);  // out of range: ignored
    Pause::hold(-1);
    EXPECT_FALSE(Pause::paused());
    Pause::hold(5);
    // Reason 5 is never lifted; the reset alone has to clear it and bring the scale back to 1.
    platform::GameTime::reset();
    EXPECT_FALSE(Pause::paused()) << "a reset ends the pause";
    EXPECT_EQ(platform::GameTime::timeScale(), 1.f);
}

}  // namespace
