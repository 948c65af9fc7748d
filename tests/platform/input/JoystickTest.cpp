/*
 * Drives a Joystick component with pointer events fed directly into Input and checks its axes,
 * magnitude, centre and knob. A press sets the centre, moves of the same pointer steer relative to
 * it, and a release or deactivation brings the axes back to zero. Without a press the stick passes
 * on the key axes. No frame has to run between feeding an event and reading the stick, because the
 * feed calls reach it at once.
 */
#include <gtest/gtest.h>

#include "platform/core/EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

using namespace platform;

namespace {

// On the nominal 1280 x 720 screen the rim radius is 90 pixels and the dead zone 9.
class JoystickTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::reset();
        stick = &SceneObject::create("Joystick").addComponent<Joystick>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Input::reset();
    }
    // These three use pointer 0, so they act as one finger; tests that need a second finger feed
    // Input with another id.
    static void down(Vec2 p) { Input::feedPointer({PointerPhase::Down, 0, p}); }
    static void move(Vec2 p) { Input::feedPointer({PointerPhase::Move, 0, p}); }
    static void up(Vec2 p) { Input::feedPointer({PointerPhase::Up, 0, p}); }

    Joystick* stick = nullptr;
};

struct DragCase {
    const char* name;
    Vec2 offset;  // screen pixels from the press, y down
    Vec2 axes;    // horizontal right, vertical up
    float magnitude;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class JoystickDrag : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDrag, AxesAndMagnitudeFollowTheDragFromWhereThePressBegan) {
    const DragCase& c = GetParam();
    const Vec2 centre{300.f, 500.f};  // the press sets the centre, wherever it is
    down(centre);
    move(centre + c.offset);
    EXPECT_NEAR(stick->horizontal(), c.axes.x, 1e-4f);
    EXPECT_NEAR(stick->vertical(), c.axes.y, 1e-4f);
    EXPECT_NEAR(stick->magnitude(), c.magnitude, 1e-4f);
    // The small slack covers rounding when a drag past the rim is cut back to length 1.
    EXPECT_LE(glm::length(stick->axes()), 1.f + 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, JoystickDrag,
    ::testing::Values(DragCase{"pressed_only", {0.f, 0.f}, {0.f, 0.f}, 0.f},
                      DragCase{"inside_dead_zone", {6.f, -6.f}, {0.f, 0.f}, 0.f},
                      DragCase{"just_past_dead_zone", {9.9f, 0.f}, {0.11f, 0.f}, 0.11f},
                      DragCase{"half_right", {45.f, 0.f}, {0.5f, 0.f}, 0.5f},
                      DragCase{"up_is_positive", {0.f, -45.f}, {0.f, 0.5f}, 0.5f},
                      DragCase{"at_the_rim_left", {-90.f, 0.f}, {-1.f, 0.f}, 1.f},
                      DragCase{"far_past_the_rim_diagonal", {300.f, 300.f}, {0.70710678f, -0.70710678f}, 1.f},
                      DragCase{"down_left_inside", {-27.f, 36.f}, {-0.3f, -0.4f}, 0.5f}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(JoystickTest, ReleaseReturnsEverythingToZero) {
    down(Vec2{100.f, 100.f});
    // 100 pixels is past the rim, so the axis reads 1 before the release.
    move(Vec2{200.f, 100.f});
    ASSERT_FLOAT_EQ(stick->horizontal(), 1.f);
    up(Vec2{200.f, 100.f});
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->axes(), Vec2(0.f));
    EXPECT_EQ(stick->magnitude(), 0.f);
    // A move after the release belongs to nobody.
    move(Vec2{300.f, 300.f});
    EXPECT_EQ(stick->axes(), Vec2(0.f));
}

TEST_F(JoystickTest, ANewPressSetsANewCentre) {
    down(Vec2{100.f, 100.f});
    up(Vec2{100.f, 100.f});
    down(Vec2{800.f, 400.f});
    EXPECT_EQ(stick->centre(), Vec2(800.f, 400.f));
    move(Vec2{800.f + 45.f, 400.f});
    EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-5f);
    // The knob is given in screen pixels, not relative to the centre; a drag of 45 stays inside
    // the rim, so the knob sits right at the pointer.
    EXPECT_EQ(stick->knob(), Vec2(845.f, 400.f));
}

TEST_F(JoystickTest, TouchDownCallsTheGameOncePerPress) {
    // As in the battle: the first touch while paused restores the time scale.
    int resumes = 0;
    stick->onTouchDown = [&] {
        if (GameTime::timeScale() == 0.f) {
            GameTime::setTimeScale(1.f);
            ++resumes;
        }
    };
    GameTime::setTimeScale(0.f);
    down(Vec2{10.f, 10.f});
    move(Vec2{50.f, 10.f});
    up(Vec2{50.f, 10.f});
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(GameTime::timeScale(), 1.f);
    // This press finds the time scale already at 1, so the callback's own test leaves the count
    // alone.
    down(Vec2{10.f, 10.f});
    EXPECT_EQ(resumes, 1) << "a touch while running sends nothing";
}

TEST_F(JoystickTest, PressesOutsideItsAreaAndSecondFingersAreNotTaken) {
    // The area is in fractions of the screen: 0.5 of 1280 is 640, so a press at x = 1000 is
    // refused and one at 200 is taken.
    stick->area = Vec4{0.f, 0.f, 0.5f, 1.f};  // the left half
    int touches = 0;
    stick->onTouchDown = [&] { ++touches; };
    down(Vec2{1000.f, 300.f});
    EXPECT_FALSE(stick->held());
    down(Vec2{200.f, 300.f});
    EXPECT_TRUE(stick->held());
    // This press lies inside the area and is refused only because pointer 0 already holds the
    // stick. The touch count below shows that refused presses do not call onTouchDown either.
    Input::feedPointer({PointerPhase::Down, 7, Vec2{250.f, 300.f}});
    Input::feedPointer({PointerPhase::Move, 7, Vec2{400.f, 300.f}});
    EXPECT_EQ(stick->axes(), Vec2(0.f)) << "the second finger does not steer";
    EXPECT_EQ(touches, 1);
}

TEST_F(JoystickTest, RimScalesWithTheScreen) {
    // On a screen twice as large the rim is 180 pixels, so the same 90 pixels that reach the rim
    // on the nominal screen give only half.
    Input::setScreen(Vec2{2560.f, 1440.f}, 2.f);
    down(Vec2{500.f, 500.f});
    move(Vec2{590.f, 500.f});
    EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-5f);
}

TEST_F(JoystickTest, WithoutAPressKeysGiveTheAxesAndAPressWins) {
    Input::feedKey(Key::D, true);
    EXPECT_EQ(stick->axes(), Vec2(1.f, 0.f));
    EXPECT_EQ(stick->magnitude(), 1.f);
    down(Vec2{100.f, 100.f});
    // D is still held here; a horizontal axis of exactly 0 shows that the drag replaces the keys
    // rather than adding to them.
    move(Vec2{100.f, 55.f});
    EXPECT_NEAR(stick->vertical(), 0.5f, 1e-5f);
    EXPECT_EQ(stick->horizontal(), 0.f);
}

TEST_F(JoystickTest, DeactivatingLetsGoAndStopsTakingPresses) {
    down(Vec2{100.f, 100.f});
    move(Vec2{190.f, 100.f});
    // No release is fed: deactivating alone must drop the press, or the stick would stay at full
    // right.
    stick->object().setActive(false);
    EXPECT_EQ(stick->axes(), Vec2(0.f));
    down(Vec2{100.f, 100.f});
    EXPECT_FALSE(stick->held());
    stick->object().setActive(true);
    // The press made while inactive is not picked up on reactivation in this test; a fresh one is
    // fed before the stick is expected to be held.
    down(Vec2{100.f, 100.f});
    EXPECT_TRUE(stick->held());
}

}  // namespace
