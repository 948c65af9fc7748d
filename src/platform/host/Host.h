#pragma once
// The host the game runs in: a desktop process, or a page in a browser (the WebAssembly build).
// The run loop is the one thing that differs in shape: a desktop process loops until it is done,
// while a page hands each frame to the browser's animation-frame callback and returns.
#include <functional>
#include <string>

namespace platform::Host {

// True in the browser build.
bool isBrowser();

// Calls frame(seconds) once per frame until it returns false, then done(); `seconds` is the
// real time since the previous frame began (1/60 for the first). On the desktop this blocks:
// a paced run sleeps to at most Render::frameRate() frames a second (30 or 60), an unpaced one
// runs frames back to back; in the browser a paced run at 30 skips every other display frame.
// In the browser it returns at once and the page's animation frames run the game, so
// everything both callbacks use must outlive the call; an unpaced run fast-forwards there,
// running frames back to back for 25 ms of each display frame and drawing only the last. While the page is
// hidden (another tab, the phone's screen off), or a phone is held upright, no frame runs: the game pauses,
// pointers and keys are released, and the paused time is not counted in the next frame's seconds.
void run(bool paced, std::function<bool(float seconds)> frame, std::function<void()> done);

// True while the game is paused for the page: hidden, or a phone held upright (always false
// on the desktop).
bool pagePaused();

// Tells the page that the run has ended: its exit code, and the file the report was written
// to (empty when none), which the page shows. Nothing happens on the desktop.
void finished(int exitCode, const std::string& reportFile);

}  // namespace platform::Host
