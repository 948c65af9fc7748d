/*
 * Feeds pointer events at screen positions and checks who receives them: a button, a panel, a
 * higher canvas, or the joystick when no UI element takes the press. The callbacks only count or
 * record, and the tests compare those results after the events. A press stays with the element it
 * began on, and the click comes at the release, if that is over the same element. After elements
 * are added, moved or hidden, a frame is run before the next tap.
 */
#include <gtest/gtest.h>

#include "platform/input/Joystick.h"
#include "platform/ui/UiFixture.h"

using namespace platform;

namespace {

// A screen with a HUD canvas: a pause button at the top right, a panel in the middle with an
// upgrade button on it, and a joystick under everything.
class UiPointerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas& canvas = UiSystem::makeCanvas("Canvas");
        canvas.object().setTag(Canvas::kMainTag);
        pause =
            &UiSystem::makeButton("Pause", canvas.transform(), "II", Vec2{80.f, 80.f}, [this] { ++pauses; });
        UiRect* pr = pause->object().getComponent<UiRect>();
        pr->anchorMin = pr->anchorMax = pr->pivot = Vec2{1.f, 1.f};
        pr->setAnchoredPosition(Vec2{-20.f, -20.f});  // screen x 1180..1260, y 20..100
        panel =
            &UiSystem::makeImage("Panel", canvas.transform(), Vec4{0.f, 0.f, 0.f, 0.5f}, Vec2{400.f, 300.f});
        // A child of the panel and centred on it: the button covers screen x 540..740 and y
        // 330..390, the panel x 440..840 and y 210..510. The positions tapped in the tests follow
        // from these numbers.
        upgrade = &UiSystem::makeButton("Upgrade", panel->transform(), "UP", Vec2{200.f, 60.f},
                                        [this] { ++upgrades; });
        SceneObject& stick = SceneObject::create("Joystick");
        joystick = &stick.addComponent<Joystick>();
        joystick->onTouchDown = [this] { ++touches; };
        // One frame lays everything out, so the hit tests find the boxes at their final places.
        frames(1);
    }

    Button* pause = nullptr;
    Image* panel = nullptr;
    Button* upgrade = nullptr;
    Joystick* joystick = nullptr;
    int pauses = 0, upgrades = 0, touches = 0;
};

TEST_F(UiPointerTest, APressReleasedOverTheButtonClicksItOnce) {
    tap(Vec2{1220.f, 60.f});
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(touches, 0) << "the joystick never saw the press";
}

TEST_F(UiPointerTest, AReleaseOffTheButtonIsNoClickButComingBackIs) {
    Input::feedPointer({PointerPhase::Down, 0, Vec2{1220.f, 60.f}});
    EXPECT_TRUE(pause->pressed());
    // This point is clear of the panel and the button. The button no longer looks pressed, but the
    // press still belongs to it.
    Input::feedPointer({PointerPhase::Move, 0, Vec2{900.f, 400.f}});
    EXPECT_FALSE(pause->pressed());
    Input::feedPointer({PointerPhase::Up, 0, Vec2{900.f, 400.f}});
    EXPECT_EQ(pauses, 0);

    Input::feedPointer({PointerPhase::Down, 0, Vec2{1220.f, 60.f}});
    Input::feedPointer({PointerPhase::Move, 0, Vec2{900.f, 400.f}});
    Input::feedPointer({PointerPhase::Move, 0, Vec2{1230.f, 50.f}});
    Input::feedPointer({PointerPhase::Up, 0, Vec2{1230.f, 50.f}});
    EXPECT_EQ(pauses, 1);
    // The pointer passed over free screen on its way, yet the joystick did not pick it up, because
    // the press had begun on a button.
    EXPECT_FALSE(joystick->held());
}

TEST_F(UiPointerTest, TheTopmostElementTakesThePress) {
    // The upgrade button lies on the panel: the button, not the panel, is hit.
    EXPECT_EQ(UiSystem::hitTest(Vec2{640.f, 360.f}), &upgrade->object());
    tap(Vec2{640.f, 360.f});
    EXPECT_EQ(upgrades, 1);
    // The panel itself swallows presses beside the button: no joystick under a panel.
    EXPECT_EQ(UiSystem::hitTest(Vec2{500.f, 250.f}), &panel->object());
    tap(Vec2{500.f, 250.f});
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(upgrades, 1);
}

TEST_F(UiPointerTest, PressesOnNothingGoToTheJoystick) {
    tap(Vec2{200.f, 600.f});
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(pauses + upgrades, 0);
}

TEST_F(UiPointerTest, HiddenDisabledAndSeeThroughElementsLetPressesPass) {
    panel->raycastTarget = false;
    tap(Vec2{500.f, 250.f});
    EXPECT_EQ(touches, 1) << "a panel that takes no presses lets the joystick have them";

    // Unlike raycastTarget, this flag leaves the button in the hit test. The press neither clicks
    // nor falls through to the joystick, so touches stays at 1.
    upgrade->interactable = false;
    tap(Vec2{640.f, 360.f});
    EXPECT_EQ(upgrades, 0) << "a disabled button swallows the press but does not click";
    EXPECT_EQ(touches, 1);

    // Hiding the panel hides the upgrade button too, as its child, so the same tap now reaches the
    // joystick.
    panel->object().setActive(false);
    frames(1);
    tap(Vec2{640.f, 360.f});
    EXPECT_EQ(touches, 2) << "nothing of a hidden panel is hit";
}

TEST_F(UiPointerTest, AHigherCanvasWinsOverALowerOne) {
    Canvas& popup = UiSystem::makeCanvas("Popup", CanvasMode::Screen, 10);
    int closes = 0;
    // This button covers x 590..690 and y 310..410, so the tap at the screen centre lies over both
    // it and the upgrade button.
    UiSystem::makeButton("Close", popup.transform(), "X", Vec2{100.f, 100.f}, [&] { ++closes; });
    frames(1);
    tap(Vec2{640.f, 360.f});
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(upgrades, 0);
}

TEST_F(UiPointerTest, AClickThatHidesItsButtonDoesNotClickWhatIsBelow) {
    // The handler hides the button while its own click is still being handled. The second tap then
    // meets the panel behind it, which takes the press without a click.
    upgrade->onClick = [this] {
        ++upgrades;
        upgrade->object().setActive(false);
    };
    tap(Vec2{640.f, 360.f});
    frames(1);
    tap(Vec2{640.f, 360.f});
    EXPECT_EQ(upgrades, 1);
}

TEST_F(UiPointerTest, TogglesFlipOnClickAndReportTheNewValue) {
    std::vector<bool> seen;
    // The parent of the pause button is the canvas, so the toggle becomes its sibling.
    Toggle& t = UiSystem::makeToggle("Vibrate", pause->transform().parent()->object().transform(),
                                     Vec2{60.f, 60.f}, true, [&](bool on) { seen.push_back(on); });
    t.object().getComponent<UiRect>()->setAnchoredPosition(Vec2{-500.f, 0.f});  // screen x 110..170
    frames(1);
    EXPECT_TRUE(t.checkmark->activeSelf());
    tap(Vec2{140.f, 360.f});
    tap(Vec2{140.f, 360.f});
    // The toggle starts on, so two taps report off and then on.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // The silent setter still updates the checkmark; only the callback is left out.
    t.setIsOnWithoutNotify(false);
    EXPECT_FALSE(t.checkmark->activeSelf());
    EXPECT_EQ(seen.size(), 2u);
    // The value is already false after the silent change, so setting it again reports nothing.
    t.setIsOn(false);
    EXPECT_EQ(seen.size(), 2u) << "no change, no call";
}

TEST_F(UiPointerTest, TheBotsClicksAndTheTestsClicksUseTheSamePath) {
    // A second finger cannot press while the first holds a button.
    Input::feedPointer({PointerPhase::Down, 1, Vec2{1220.f, 60.f}});
    Input::feedPointer({PointerPhase::Down, 2, Vec2{640.f, 360.f}});
    // The release of the second finger must neither click the upgrade button nor end the press of
    // finger 1, whose own release then gives the one click on pause.
    Input::feedPointer({PointerPhase::Up, 2, Vec2{640.f, 360.f}});
    Input::feedPointer({PointerPhase::Up, 1, Vec2{1220.f, 60.f}});
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(upgrades, 0);
}

}  // namespace
