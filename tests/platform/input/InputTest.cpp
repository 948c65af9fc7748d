/*
 * Feeds keys, stick positions and pointer events straight into Input and reads the answers back,
 * with no engine, window or SDL queue between. The axes come from one source at a time: scripted
 * axes come before keys, and keys before the gamepad stick. Pointer events go to registered
 * handlers, and the one that takes a press gets the rest of that pointer's events. Input's state
 * is shared by all tests, so the fixture resets it on both sides of each one.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"

using namespace platform;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
};

struct KeysCase {
    const char* name;
    std::vector<Key> held;
    Vec2 axes;
};

// GoogleTest finds this overload by its name and argument type and prints the row's name for a
// failing case instead of its raw bytes.
void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyAxes : public InputTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(KeyAxes, WasdAndArrowsGiveTheSameAxes) {
    for (Key k : GetParam().held) Input::feedKey(k, true);
    EXPECT_NEAR(Input::deviceAxes().x, GetParam().axes.x, 1e-5f);
    EXPECT_NEAR(Input::deviceAxes().y, GetParam().axes.y, 1e-5f);
}

// W and D add up to (1, 1), which is scaled to length 1, hence 0.7071 on each axis. W with Up
// still gives 1, not 2, and A with D gives zero. The row names become test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyAxes,
    ::testing::Values(KeysCase{"none", {}, {0.f, 0.f}}, KeysCase{"w", {Key::W}, {0.f, 1.f}},
                      KeysCase{"down_arrow", {Key::Down}, {0.f, -1.f}}, KeysCase{"a", {Key::A}, {-1.f, 0.f}},
                      KeysCase{"right_arrow", {Key::Right}, {1.f, 0.f}},
                      KeysCase{"diagonal_is_not_faster", {Key::W, Key::D}, {0.70710678f, 0.70710678f}},
                      KeysCase{"arrow_and_letter_mix", {Key::Up, Key::A}, {-0.70710678f, 0.70710678f}},
                      KeysCase{"opposites_cancel", {Key::A, Key::D}, {0.f, 0.f}},
                      KeysCase{"same_direction_twice", {Key::W, Key::Up}, {0.f, 1.f}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InputTest, KeysArePressedForOneFrameAndHeldUntilReleased) {
    Input::feedKey(Key::F12, true);
    EXPECT_TRUE(Input::keyPressed(Key::F12));
    Input::feedKey(Key::F12, true);  // a repeat is no new press
    // The new frame ends the press but not the hold, which lasts until the key is fed as up.
    Input::beginFrame();
    EXPECT_FALSE(Input::keyPressed(Key::F12));
    EXPECT_TRUE(Input::keyHeld(Key::F12));
    Input::feedKey(Key::F12, false);
    EXPECT_FALSE(Input::keyHeld(Key::F12));
}

TEST_F(InputTest, GamepadStickHasADeadZoneAndStartsFromZeroPastIt) {
    Input::feedGamepadStick(Vec2{0.15f, 0.1f});
    EXPECT_EQ(Input::deviceAxes(), Vec2(0.f));
    // Output restarts from zero at the edge of the dead zone: with an edge at 0.2, (0.6 - 0.2) /
    // (1 - 0.2) = 0.5. The earlier (0.15, 0.1) is about 0.18 long and falls inside it.
    Input::feedGamepadStick(Vec2{0.6f, 0.f});
    EXPECT_NEAR(Input::deviceAxes().x, 0.5f, 1e-5f);
    Input::feedGamepadStick(Vec2{1.f, 1.f});
    EXPECT_NEAR(glm::length(Input::deviceAxes()), 1.f, 1e-5f);
    // Keys win over the stick.
    Input::feedKey(Key::S, true);
    EXPECT_EQ(Input::deviceAxes(), Vec2(0.f, -1.f));
}

TEST_F(InputTest, ScriptedAxesWinUntilCleared) {
    Input::feedKey(Key::W, true);
    // The scripted vector is cut to length 1, so 3 reads as 1. W stays held underneath and shows
    // again once the script is cleared.
    Input::setScriptedAxes(Vec2{3.f, 0.f});
    EXPECT_EQ(Input::deviceAxes(), Vec2(1.f, 0.f));
    Input::clearScriptedAxes();
    EXPECT_EQ(Input::deviceAxes(), Vec2(0.f, 1.f));
}

TEST_F(InputTest, PointerHandlersAskedByPriorityAndTheTakerKeepsThePointer) {
    std::vector<std::string> seen;
    Input::addPointerHandler("low", 0, [&](const PointerEvent& e) {
        seen.push_back("low" + std::to_string(static_cast<int>(e.phase)));
        return true;
    });
    Input::addPointerHandler("high", 100, [&](const PointerEvent& e) {
        seen.push_back("high" + std::to_string(static_cast<int>(e.phase)));
        return e.position.x < 100.f;  // takes presses on the left only
    });
    // "low" was added first, but "high" has the higher priority and takes this press. It then gets
    // the move and the release at x = 500 too, where it returns false: the return value decides
    // only who takes a press.
    Input::feedPointer({PointerPhase::Down, 0, Vec2{50.f, 0.f}});
    Input::feedPointer({PointerPhase::Move, 0, Vec2{500.f, 0.f}});
    Input::feedPointer({PointerPhase::Up, 0, Vec2{500.f, 0.f}});
    EXPECT_EQ(seen, (std::vector<std::string>{"high0", "high1", "high2"}));
    seen.clear();
    // "high" is asked first and declines, so "low" takes the press and alone sees the release.
    Input::feedPointer({PointerPhase::Down, 0, Vec2{500.f, 0.f}});
    Input::feedPointer({PointerPhase::Up, 0, Vec2{500.f, 0.f}});
    EXPECT_EQ(seen, (std::vector<std::string>{"high0", "low0", "low2"}));
}

TEST_F(InputTest, AHandlerMayRemoveItselfWhileHandling) {
    int calls = 0;
    Input::addPointerHandler("once", 0, [&](const PointerEvent&) {
        // The count comes before the removal and nothing captured is touched afterwards, so the
        // handler does not rely on its own closure outliving the removal.
        ++calls;
        Input::removePointerHandler("once");
        return true;
    });
    Input::feedPointer({PointerPhase::Down, 0, Vec2{0.f}});
    Input::feedPointer({PointerPhase::Up, 0, Vec2{0.f}});
    Input::feedPointer({PointerPhase::Down, 0, Vec2{0.f}});
    EXPECT_EQ(calls, 1);
}

TEST_F(InputTest, ALostReleaseIsEndedBeforeTheNextPressAndReleaseAllEndsEverything) {
    std::vector<PointerPhase> seen;
    Input::addPointerHandler("h", 0, [&](const PointerEvent& e) {
        seen.push_back(e.phase);
        return true;
    });
    Input::feedPointer({PointerPhase::Down, 3, Vec2{0.f}});
    // Pointer 3 is pressed again with no release, so the handler gets an Up for the old press
    // before the new Down. Pointer 4 is then held beside it, and releaseAllPointers sends the last
    // two Ups.
    Input::feedPointer({PointerPhase::Down, 3, Vec2{0.f}});
    Input::feedPointer({PointerPhase::Down, 4, Vec2{0.f}});
    Input::releaseAllPointers();
    EXPECT_EQ(seen, (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Up, PointerPhase::Down,
                                               PointerPhase::Down, PointerPhase::Up, PointerPhase::Up}));
}

}  // namespace
