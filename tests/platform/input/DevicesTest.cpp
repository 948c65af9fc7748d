/*
 * Pushes hand-made SDL events and checks what a Joystick component and the engine report after a
 * frame has run. The helpers only queue an event; nothing reaches the stick until frames() is
 * called, so several events can be handled in one frame. Devices are opened before each test and
 * closed before the engine is torn down.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/EngineFixture.h"
#include "platform/input/Devices.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/scene/SceneObject.h"

using namespace platform;

namespace {

// SDL's own event queue, fed with synthetic mouse, touch and key events: the path a real
// device takes, without a window.
class DevicesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::reset();
        // A failed assertion here ends SetUp and keeps the test body from running, so no test uses
        // a null stick.
        ASSERT_TRUE(Input::openDevices());
        Input::install();
        stick = &SceneObject::create("Joystick").addComponent<Joystick>();
    }
    void TearDown() override {
        Input::closeDevices();
        EngineTest::TearDown();
        Input::reset();
    }

    // With `which` left at 0 the event counts as a real mouse; SDL_TOUCH_MOUSEID marks the copies
    // SDL makes of touches.
    static void mouseButton(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void mouseMove(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // SDL gives touch positions as fractions of the window, not pixels. The fixed finger id ties
    // down, motion and up into one touch.
    static void finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 5;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }

    Joystick* stick = nullptr;
};

TEST_F(DevicesTest, MouseDragSteersTheJoystick) {
    mouseButton(true, 400, 400);
    mouseMove(445, 400);
    frames(1);
    EXPECT_TRUE(stick->held());
    EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-5f);
    // The pointer is now 100 pixels above the press, past the 90 pixel rim, so the axis stops at
    // 1; screen y grows downwards, yet up is positive.
    mouseMove(400, 300);
    frames(1);
    EXPECT_NEAR(stick->vertical(), 1.f, 1e-5f);
    EXPECT_EQ(stick->magnitude(), 1.f);
    // An offset of (3, -2) is about 3.6 pixels long, under the dead zone of 9, so the axes are
    // zero although the stick is still held.
    mouseMove(403, 398);
    frames(1);
    EXPECT_EQ(stick->axes(), Vec2(0.f)) << "the dead zone";
    mouseButton(false, 403, 398);
    frames(1);
    EXPECT_FALSE(stick->held());
}

TEST_F(DevicesTest, TouchesSteerAndTheirMouseCopiesAreIgnored) {
    finger(SDL_FINGERDOWN, 0.5f, 0.5f);
    mouseButton(true, 100, 100, SDL_TOUCH_MOUSEID);
    // 45 of 1280 pixels to the left is half the rim radius, hence -0.5. The mouse copies carry
    // other positions than the finger, so one that steered would show.
    finger(SDL_FINGERMOTION, 0.5f - 45.f / 1280.f, 0.5f);
    mouseMove(900, 100, SDL_TOUCH_MOUSEID);
    frames(1);
    EXPECT_EQ(stick->centre(), Vec2(640.f, 360.f));
    EXPECT_NEAR(stick->horizontal(), -0.5f, 1e-4f);
    finger(SDL_FINGERUP, 0.5f, 0.5f);
    frames(1);
    EXPECT_FALSE(stick->held());
}

TEST_F(DevicesTest, KeysAndQuitArriveThroughTheFrame) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.scancode = SDL_SCANCODE_LEFT;
    SDL_PushEvent(&k);
    frames(1);
    EXPECT_EQ(stick->axes(), Vec2(-1.f, 0.f));
    // The struct is reused with its scancode, so this releases the same key. The release and the
    // quit are both handled in the single frame below.
    k.type = SDL_KEYUP;
    SDL_PushEvent(&k);
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    frames(1);
    EXPECT_EQ(stick->axes(), Vec2(0.f));
    EXPECT_TRUE(Engine::quitRequested());
}

TEST_F(DevicesTest, RumbleWithoutAGamepadDoesNothing) {
    // With a real gamepad the calls below could succeed, so their result would depend on the
    // machine.
    if (Input::gamepadPresent()) GTEST_SKIP() << "a real gamepad is attached";
    EXPECT_FALSE(Input::rumble(60, 1.f));
    EXPECT_FALSE(Input::rumble(0, 1.f));
    EXPECT_FALSE(Input::rumblePattern({0, 100, 50, 100}, 0.8f));
}

}  // namespace
