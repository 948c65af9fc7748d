/*
 * Turns a text script into timed events and plays them against the real time of the frames. parse
 * checks each event's words up front, so playEvent can index and convert them without checking
 * again. play stores the list in the shared Player and adds an input-phase system that advances a
 * clock and plays what has come due. Keys, mouse, touch, pad buttons and focus go into SDL's
 * queue, while the pad's attachment and stick, the window size, notes and quit act directly. stop
 * removes the system and detaches the virtual gamepad.
 */
#include "platform/input/InputScript.h"

#include <SDL.h>

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/time/GameTime.h"

namespace platform::InputScript {
namespace {

constexpr const char* kSystem = "input-script";

// Playback state shared by play, the frame system, pending and stop. Events before next have been
// played, so next never exceeds the size of events; pad is the virtual gamepad's instance id, or
// -1 while none is attached.
struct Player {
    std::vector<Event> events;
    std::size_t next = 0;
    double clock = 0.0;
    bool started = false;
    std::function<void(const Event&)> onNote;
    SDL_JoystickID pad = -1;
};

Player& player() {
    static auto* p = new Player();
    return *p;
}

// Accepts a word only when the whole of it is a number: "1.5x" fails because ptr stops at the x.
// from_chars ignores the locale, so the decimal sign is always a point, and it also reads "inf"
// and "nan", which isfinite turns away.
bool number(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    const auto [ptr, ec] = std::from_chars(b, e, out);
    return ec == std::errc{} && ptr == e && std::isfinite(out);
}

SDL_Scancode scancodeOf(const std::string& name) {
    static const std::pair<const char*, SDL_Scancode> keys[] = {
        {"W", SDL_SCANCODE_W},           {"A", SDL_SCANCODE_A},          {"S", SDL_SCANCODE_S},
        {"D", SDL_SCANCODE_D},           {"Up", SDL_SCANCODE_UP},        {"Down", SDL_SCANCODE_DOWN},
        {"Left", SDL_SCANCODE_LEFT},     {"Right", SDL_SCANCODE_RIGHT},  {"Space", SDL_SCANCODE_SPACE},
        {"Escape", SDL_SCANCODE_ESCAPE}, {"Enter", SDL_SCANCODE_RETURN}, {"1", SDL_SCANCODE_1},
        {"2", SDL_SCANCODE_2},           {"3", SDL_SCANCODE_3}};
    for (const auto& [n, code] : keys)
        if (name == n) return code;
    return SDL_SCANCODE_UNKNOWN;
}

// Answers -1 for an unknown name, because 0 is a real button (SDL_CONTROLLER_BUTTON_A).
int padButtonOf(const std::string& name) {
    static const std::pair<const char*, SDL_GameControllerButton> buttons[] = {
        {"A", SDL_CONTROLLER_BUTTON_A},
        {"B", SDL_CONTROLLER_BUTTON_B},
        {"Start", SDL_CONTROLLER_BUTTON_START},
        {"DpadUp", SDL_CONTROLLER_BUTTON_DPAD_UP},
        {"DpadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"DpadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {"DpadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT}};
    for (const auto& [n, b] : buttons)
        if (name == n) return b;
    return -1;
}

bool upDown(const std::string& s) {
    return s == "down" || s == "up";
}

// What is wrong with one event's words, or "".
std::string check(const Event& e) {
    // The size test comes first in each condition below, and short-circuiting keeps a[i] from
    // being read past the end. A new kind needs a branch here and one in playEvent.
    const auto& a = e.args;
    double x = 0.0, y = 0.0;
    auto share = [&](std::size_t i, double& v) { return number(a[i], v) && v >= 0.0 && v <= 1.0; };
    if (e.kind == "key") {
        if (a.size() != 2 || scancodeOf(a[0]) == SDL_SCANCODE_UNKNOWN || !upDown(a[1]))
            return "key takes a key name and down or up";
    } else if (e.kind == "mouse") {
        if (a.size() != 3 || !(upDown(a[0]) || a[0] == "move") || !share(1, x) || !share(2, y))
            return "mouse takes down, up or move and two shares of the window (0 to 1)";
    } else if (e.kind == "touch") {
        double f = 0.0;
        // The finger is read as a double, so the floor comparison is what rejects 1.5.
        if (a.size() != 4 || !number(a[0], f) || f < 0.0 || f > 9.0 || f != std::floor(f) ||
            !(upDown(a[1]) || a[1] == "move") || !share(2, x) || !share(3, y))
            return "touch takes a finger 0 to 9, down, up or move and two shares of the window (0 to 1)";
    } else if (e.kind == "pad") {
        const bool attach = a.size() == 1 && a[0] == "attach";
        const bool stick = a.size() == 3 && a[0] == "stick" && number(a[1], x) && number(a[2], y) &&
                           std::fabs(x) <= 1.0 && std::fabs(y) <= 1.0;
        // Needs exactly two words, so the button "A" cannot be confused with attach (one word) or
        // stick (three).
        const bool button = a.size() == 2 && padButtonOf(a[0]) >= 0 && upDown(a[1]);
        if (!attach && !stick && !button)
            return "pad takes attach, stick with two numbers -1 to 1, or a button name and down or up";
    } else if (e.kind == "focus") {
        if (a.size() != 1 || (a[0] != "lost" && a[0] != "gained")) return "focus takes lost or gained";
    } else if (e.kind == "window") {
        if (a.size() != 2 || !number(a[0], x) || !number(a[1], y) || x < 64 || y < 64 || x > 16384 ||
            y > 16384 || x != std::floor(x) || y != std::floor(y))
            return "window takes a width and a height, whole numbers 64 to 16384";
    } else if (e.kind == "note" || e.kind == "shot") {
        if (a.size() != 1) return e.kind + " takes one word";
    } else if (e.kind == "quit") {
        if (!a.empty()) return "quit takes nothing";
    } else {
        return "\"" + e.kind + "\" is no event (key, mouse, touch, pad, focus, window, note, shot, quit)";
    }
    return "";
}

// The window whose GL context is current on the calling thread; null when there is none.
SDL_Window* window() {
    return SDL_GL_GetCurrentWindow();
}

// Size in window points, the unit SDL's mouse events use, not drawable pixels. Without a window it
// is (0, 0), which puts every mouse event at the origin.
Vec2 windowPoints() {
    int w = 0, h = 0;
    if (SDL_Window* win = window()) SDL_GetWindowSize(win, &w, &h);
    return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

// Only a negative answer is an error; SDL returns 0 when an event filter dropped the event, and
// that is not logged.
void push(SDL_Event& e) {
    if (SDL_PushEvent(&e) < 0) logWarn("input script: SDL refused an event: {}", SDL_GetError());
}

// Maps -1..1 to -32767..32767, the same reach both ways: 0.5 gives 16383.5, which rounds to 16384.
Sint16 axisValue(double v) {
    return static_cast<Sint16>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

// Expects an event that passed check: the words are indexed unchecked, and std::stod or std::stoi
// would throw on one that is not a number.
void playEvent(const Event& ev) {
    Player& p = player();
    const auto& a = ev.args;
    SDL_Event e{};
    const Uint32 windowId = window() ? SDL_GetWindowID(window()) : 0;
    if (ev.kind == "key") {
        e.type = a[1] == "down" ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = windowId;
        e.key.state = a[1] == "down" ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancodeOf(a[0]);
        // The key code is derived from the scancode under the current keyboard layout, so the
        // event carries both.
        e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
        push(e);
    } else if (ev.kind == "mouse") {
        const Vec2 size = windowPoints();
        // Shares become whole points, cut towards zero: 0.5 of a 1280-point window is 640.
        const int x = static_cast<int>(std::stod(a[1]) * size.x);
        const int y = static_cast<int>(std::stod(a[2]) * size.y);
        if (a[0] == "move") {
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = windowId;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.type = a[0] == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = windowId;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = a[0] == "down" ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    } else if (ev.kind == "touch") {
        e.type = a[1] == "down" ? SDL_FINGERDOWN : a[1] == "up" ? SDL_FINGERUP : SDL_FINGERMOTION;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = std::stoi(a[0]);
        // Touch keeps its shares as they are, since SDL gives finger positions as 0..1 of the
        // window; the mouse above needs points.
        e.tfinger.x = std::stof(a[2]);
        e.tfinger.y = std::stof(a[3]);
        e.tfinger.pressure = 1.f;
        push(e);
    } else if (ev.kind == "pad") {
        if (a[0] == "attach") {
            // A second attach is ignored while a pad is attached, so stop has a single one to
            // detach.
            if (p.pad >= 0) return;
            const int index = SDL_JoystickAttachVirtual(
                SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
            if (index < 0) {
                logWarn("input script: no virtual gamepad: {}", SDL_GetError());
                return;
            }
            // The instance id is kept because a device index can shift when other joysticks come
            // or go.
            p.pad = SDL_JoystickGetDeviceInstanceID(index);
            logInfo("input script: a virtual gamepad is attached");
        } else if (a[0] == "stick") {
            // SDL finds a joystick by instance id only once it has been opened, so after pad
            // attach something must open the new device before the stick can move.
            SDL_Joystick* js = p.pad >= 0 ? SDL_JoystickFromInstanceID(p.pad) : nullptr;
            if (!js) {
                logWarn("input script: the stick moves without an attached pad (pad attach first)");
                return;
            }
            SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, axisValue(std::stod(a[1])));
            // Negated because SDL's vertical axis grows downwards while the script has +y up: a
            // script value of 1 is sent as -32767.
            SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTY, axisValue(-std::stod(a[2])));
        } else {
            e.type = a[1] == "down" ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.which = p.pad;
            e.cbutton.button = static_cast<Uint8>(padButtonOf(a[0]));
            e.cbutton.state = a[1] == "down" ? SDL_PRESSED : SDL_RELEASED;
            push(e);
        }
    } else if (ev.kind == "focus") {
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = a[0] == "lost" ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
        push(e);
    } else if (ev.kind == "window") {
        if (SDL_Window* win = window()) SDL_SetWindowSize(win, std::stoi(a[0]), std::stoi(a[1]));
    } else if (ev.kind == "note" || ev.kind == "shot") {
        // Called at once, not queued, so input events played just before it in the same frame are
        // still waiting in SDL's queue.
        if (p.onNote) p.onNote(ev);
    } else if (ev.kind == "quit") {
        Engine::requestQuit();
    }
}

}  // namespace

// Reads line by line and stops at the first fault, dropping what was parsed so far. An empty
// result can also mean a script of blank lines and comments, so callers tell the two apart by
// error.
std::vector<Event> parse(const std::string& text, std::string& error) {
    std::vector<Event> out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    double last = 0.0;
    error.clear();
    while (std::getline(in, line)) {
        ++n;
        // Cuts from the first '#' wherever it stands, so an argument cannot contain one. The line
        // number n was counted before this and still matches the text.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        Event e;
        e.line = n;
        if (!number(first, e.at) || e.at < 0.0) {
            error = "line " + std::to_string(n) + ": \"" + first + "\" is not a time in seconds";
            return {};
        }
        // Equal times are allowed and keep their order in the script, as in a key down and a mouse
        // move both at 2.0.
        if (e.at < last) {
            error = "line " + std::to_string(n) + ": the time goes back (" + first + " after " +
                    std::to_string(last) + ")";
            return {};
        }
        last = e.at;
        if (!(words >> e.kind)) {
            error = "line " + std::to_string(n) + ": a time without an event";
            return {};
        }
        for (std::string w; words >> w;) e.args.push_back(w);
        if (const std::string fault = check(e); !fault.empty()) {
            error = "line " + std::to_string(n) + ": " + fault;
            return {};
        }
        out.push_back(std::move(e));
    }
    return out;
}

// Replaces the script that was playing and restarts the clock. An attached virtual gamepad carries
// over, since p.pad is left alone here.
void play(std::vector<Event> events, std::function<void(const Event&)> onNote) {
    Player& p = player();
    p.events = std::move(events);
    p.next = 0;
    p.clock = 0.0;
    p.started = false;
    p.onNote = std::move(onNote);
    Engine::addSystem(Phase::Input, kSystem, [] {
        Player& pl = player();
        // The first frame is the script's second 0; each later one adds its real time.
        if (pl.started) pl.clock += static_cast<double>(GameTime::unscaledDeltaTime());
        pl.started = true;
        // A loop, not a single test, so a long frame plays everything that came due in it, in
        // order. The 1e-9 absorbs rounding in the summed clock: at 0.4999999999 an event for 0.5
        // still plays now and not a frame later.
        while (pl.next < pl.events.size() && pl.events[pl.next].at <= pl.clock + 1e-9)
            playEvent(pl.events[pl.next++]);
    });
}

std::size_t pending() {
    const Player& p = player();
    return p.events.size() - p.next;
}

// Drops the events not yet played, so pending answers 0 afterwards; those already in SDL's queue
// stay there.
void stop() {
    Engine::removeSystem(kSystem);
    Player& p = player();
    p.events.clear();
    p.next = 0;
    if (p.pad >= 0) {
        // SDL detaches by device index, so the stored instance id is first matched against the
        // joysticks present now.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == p.pad) SDL_JoystickDetachVirtual(i);
        p.pad = -1;
    }
}

}  // namespace platform::InputScript
