#pragma once
// The real devices behind Input: SDL's keyboard, mouse, touch and gamepad events, and the
// gamepad's rumble for vibration. Headless runs never open them.
#include <cstdint>
#include <vector>

namespace platform::Input {

// Starts SDL's event and gamepad subsystems; the window opens video on its own.
// Returns false (with a log line) when SDL cannot start them.
bool openDevices();
void closeDevices();
bool devicesOpen();

// Reads every pending SDL event into Input; a window close asks the engine to quit.
void pumpDevices();

// The window is minimised or hidden (sound pauses then); false without a window.
bool windowHidden();

bool gamepadPresent();
// Rumbles the first gamepad for ms milliseconds at strength 0..1. Does nothing (and answers
// false) when no gamepad is present or it cannot rumble.
bool rumble(int ms, float strength);
// A vibration pattern as phones take it: milliseconds of wait, then of vibration, then of
// wait and so on, at strength 0..1; played on the first gamepad over the next frames (in real
// time). A new pattern replaces the one playing. False, doing nothing, without a gamepad.
bool rumblePattern(const std::vector<int64_t>& pattern, float strength);

// Adds the input phase to the engine frame: a fresh frame of input, then the devices' events
// when they are open. Call after every Engine::reset().
void install();

}  // namespace platform::Input
