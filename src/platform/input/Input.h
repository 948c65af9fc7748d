#pragma once
// Player input as the game sees it: held and pressed keys, pointer presses (mouse and touch,
// in screen pixels with the origin at the top left) and the movement axes that the on-screen
// joystick, the keyboard (WASD and arrows) and a gamepad's left stick all feed.
//
// The device pump (Devices.h) feeds this from SDL; tests and the bot feed it directly.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/Math.h"

namespace platform {

// The gamepad's buttons come in as keys of their own (Pad...), so screens read them the same way.
enum class Key {
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    Space,
    Escape,
    Enter,
    F11,
    F12,
    Num1,
    Num2,
    Num3,
    PadA,
    PadB,
    PadStart,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    Count
};

enum class PointerPhase { Down, Move, Up };

// The kind of input the player used last (a hint names what to do with it).
enum class InputKind { Touch, Mouse, Keys, Pad };

// One press, drag or release. id 0 is the mouse; touches count from 1.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int id = 0;
    Vec2 position{0.f};
};

namespace Input {

// Starts a new frame of input: forgets the keys pressed in the previous frame.
void beginFrame();

void feedKey(Key key, bool down);
bool keyHeld(Key key);
// True in the frame in which the key went down.
bool keyPressed(Key key);
// Every key press and pointer press counts up one number: a screen that opens takes the number
// of the moment and then only presses with a higher one (pressSerial(key): the last press of
// that key; 0 before its first).
uint64_t pressSerial();
uint64_t pressSerial(Key key);

// Pointer handlers see each event in order of priority (higher first) until one takes it.
// A handler that takes a Down receives the Move and Up events of that pointer as well, even
// when they would not reach it otherwise (a drag that leaves a button still ends there).
using PointerHandler = std::function<bool(const PointerEvent&)>;
void addPointerHandler(const std::string& name, int priority, PointerHandler handler);
void removePointerHandler(const std::string& name);
void feedPointer(const PointerEvent& event);
// Ends every pointer that is still down (focus lost, window hidden).
void releaseAllPointers();

// The window lost the input focus or was minimised; true for the rest of the frame in which it
// happened (a screen pauses on it).
void feedFocusLost();
bool focusLost();
// The window has the input focus: false from a loss until the focus comes back or a key or
// pointer press arrives (which only a focused window gets). True without a window.
void feedFocusGained();
bool hasFocus();

// What the player used last: a pointer press (id 0 the mouse, others touches), a key, the
// gamepad's buttons or its stick out of the dead zone. Touch before any input.
InputKind lastKind();

// The gamepad's left stick, each axis -1..1 with +y up; a dead zone is applied here.
void feedGamepadStick(Vec2 stick);
// Axes set by a script (the bot); they win over keys and gamepad until cleared.
void setScriptedAxes(Vec2 axes);
void clearScriptedAxes();

// Movement from the keys, the gamepad or a script: each axis -1..1, length at most 1.
// The on-screen joystick adds its own on top (see Joystick.h).
Vec2 deviceAxes();

// The drawable size in pixels and the ratio of pixels to window points; the renderer keeps
// these current. Headless runs keep the nominal 1280 x 720.
void setScreen(Vec2 sizePixels, float pixelsPerPoint);
Vec2 screenSize();
float pixelsPerPoint();

// Forgets keys, pointers, handlers and axes (tests, engine restarts).
void reset();

}  // namespace Input
}  // namespace platform
