#pragma once
// Scripted input for a windowed run: a text file of timed device events that are put into
// SDL's event queue, so they go the whole way real ones go (the device pump, the focus and
// pointer rules, the screens). A test drives the real executable with it.
//
// One event a line, "<seconds> <event>", seconds of real time from the script's start, in
// order; blank lines and lines from '#' on are skipped:
//   key <W|A|S|D|Up|Down|Left|Right|Space|Escape|Enter|1|2|3> <down|up>
//   mouse <down|up|move> <x> <y>          x, y: shares 0..1 of the window, from the top left
//   touch <finger> <down|up|move> <x> <y>
//   pad attach                             a virtual gamepad comes in
//   pad <A|B|Start|DpadUp|DpadDown|DpadLeft|DpadRight> <down|up>
//   pad stick <x> <y>                      the left stick, -1..1, +y up
//   focus <lost|gained>
//   window <width> <height>                the window is resized (points)
//   note <name>                            the run notes the moment (see onNote)
//   shot <file>                            the run saves the frame as a PNG (see onNote)
//   quit
#include <functional>
#include <string>
#include <vector>

namespace platform::InputScript {

struct Event {
    double at = 0.0;
    std::string kind;               // key, mouse, touch, pad, focus, window, note, quit
    std::vector<std::string> args;  // the words after the kind
    int line = 0;
};

// Parses a script. On a fault the answer is empty and error says "line N: ..." (a word that is
// not an event, a number out of range, seconds that go back).
std::vector<Event> parse(const std::string& text, std::string& error);

// Plays the events from now on (the clock: real seconds of the frames from this call), putting
// each due one into the event queue in the input phase; the pump reads them in the next frame.
// A note or a shot calls onNote with the event. Needs the window and the devices open.
void play(std::vector<Event> events, std::function<void(const Event&)> onNote);
// Events not yet played (0 when done or none).
std::size_t pending();
void stop();

}  // namespace platform::InputScript
