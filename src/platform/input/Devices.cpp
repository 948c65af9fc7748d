/*
 * Turns SDL events and the state of one gamepad into the game's own key, pointer, stick and focus
 * input. The system registered by install runs each frame in the input phase: it begins the input
 * frame, drains SDL's queue through one translating switch, then reads the stick. Until
 * openDevices has succeeded the pump does nothing. The open flag, the pad handle and the hidden
 * flag are shared by the whole file, without a lock.
 */
#include "platform/input/Devices.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

namespace platform::Input {
namespace {

bool gOpen = false;
// Owned here and null when no pad is open; at most one is held at a time.
SDL_GameController* gPad = nullptr;
bool gWindowHidden = false;

// The pattern playing: vibration segments by their start in SDL ticks.
struct Segment {
    Uint64 start = 0;
    Uint32 ms = 0;
};
std::vector<Segment> gPattern;
std::size_t gNextSegment = 0;
Uint16 gPatternLevel = 0;

void playPattern() {
    if (!gPad) {
        gPattern.clear();
        return;
    }
    const Uint64 now = SDL_GetTicks64();
    while (gNextSegment < gPattern.size() && gPattern[gNextSegment].start <= now) {
        const Segment& s = gPattern[gNextSegment++];
        SDL_GameControllerRumble(gPad, gPatternLevel, gPatternLevel, s.ms);
    }
}

// Scancodes name positions on the keyboard, so W, A, S and D keep their places on other layouts. A
// key without a mapping gives Key::Count, which handle passes on to feedKey unfiltered.
Key keyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
            return Key::Enter;
        case SDL_SCANCODE_F11:
            return Key::F11;
        case SDL_SCANCODE_F12:
            return Key::F12;
        case SDL_SCANCODE_1:
        case SDL_SCANCODE_KP_1:
            return Key::Num1;
        case SDL_SCANCODE_2:
        case SDL_SCANCODE_KP_2:
            return Key::Num2;
        case SDL_SCANCODE_3:
        case SDL_SCANCODE_KP_3:
            return Key::Num3;
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        default:
            return Key::Count;
    }
}

// Does nothing while a pad is held, so a second one waits until the first is gone. A pad that
// fails to open is passed over for the next.
void openFirstPad() {
    if (gPad) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        gPad = SDL_GameControllerOpen(i);
        if (gPad) {
            logInfo("gamepad connected: {}",
                    SDL_GameControllerName(gPad) ? SDL_GameControllerName(gPad) : "?");
            return;
        }
    }
}

Key padKeyOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::PadB;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::PadStart;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::PadRight;
        default:
            return Key::Count;
    }
}

float stickAxis(SDL_GameControllerAxis axis) {
    const float v = static_cast<float>(SDL_GameControllerGetAxis(gPad, axis));
    // SDL's axis runs from -32768 to 32767, so the lowest value would fall just below -1 without
    // the clamp. The caller must make sure that a pad is open.
    return std::clamp(v / 32767.f, -1.f, 1.f);
}

// SDL gives the mouse position in window units; at 2 pixels per point, (100, 50) becomes (200,
// 100).
Vec2 windowToPixels(float x, float y) {
    return Vec2{x, y} * pixelsPerPoint();
}

void handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            Engine::requestQuit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Key repeats are dropped, so holding a key feeds a single press.
            if (!e.key.repeat) feedKey(keyOf(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            break;
        // Touches arrive as finger events; SDL's mouse copies of them are skipped.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            feedPointer(
                PointerEvent{e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, 0,
                             windowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            feedPointer(
                PointerEvent{PointerPhase::Move, 0,
                             windowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
            // The mouse is pointer 0, so fingers are moved up by one: SDL's finger 0 becomes
            // pointer 1.
            const int id = 1 + static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
            // Finger positions are shares of the window: (0.5, 0.5) on a 1280 by 720 screen is
            // (640, 360).
            feedPointer(PointerEvent{phase, id, Vec2{e.tfinger.x, e.tfinger.y} * screenSize()});
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                gWindowHidden = true;
            if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_EXPOSED)
                gWindowHidden = false;
            // Hiding a window can bring a focus loss event as well, so feedFocusLost may run twice
            // for one change.
            if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                feedFocusLost();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) feedFocusGained();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                feedFocusLost();
                releaseAllPointers();
                // Releases that happen while another window has the focus do not arrive here, so a
                // held key would stay down without this.
                for (int k = 0; k < static_cast<int>(Key::Count); ++k) feedKey(static_cast<Key>(k), false);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            feedKey(padKeyOf(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            openFirstPad();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // The event may concern another device, so the held pad itself is asked whether it is
            // still attached.
            if (gPad && !SDL_GameControllerGetAttached(gPad)) {
                SDL_GameControllerClose(gPad);
                gPad = nullptr;
                // The pump stops reading the stick once no pad is open, so the last tilt would
                // otherwise remain. The handle must be null before openFirstPad, which returns
                // early when one is set.
                feedGamepadStick(Vec2{0.f});
                logInfo("gamepad disconnected");
                openFirstPad();
            }
            break;
        default:
            break;
    }
}

}  // namespace

// Repeated calls succeed without starting SDL's subsystems again, which keeps one start matched to
// one quit in closeDevices. Having no pad is not a failure; one plugged in later is opened by its
// event.
bool openDevices() {
    if (gOpen) return true;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        logError("input: SDL could not start its event and gamepad subsystems: {}", SDL_GetError());
        return false;
    }
    gOpen = true;
    openFirstPad();
    return true;
}

void closeDevices() {
    if (!gOpen) return;
    // The pad is closed while its subsystem is still running.
    if (gPad) SDL_GameControllerClose(gPad);
    gPad = nullptr;
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    gOpen = false;
    gWindowHidden = false;
}

bool devicesOpen() {
    return gOpen;
}

void pumpDevices() {
    if (!gOpen) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    // The stick is read after the events, so a pad removed in this batch is no longer touched.
    // SDL's vertical axis grows downwards; the sign is turned so that up is positive.
    if (gPad)
        feedGamepadStick(Vec2{stickAxis(SDL_CONTROLLER_AXIS_LEFTX), -stickAxis(SDL_CONTROLLER_AXIS_LEFTY)});
}

bool windowHidden() {
    return gOpen && gWindowHidden;
}

bool gamepadPresent() {
    return gPad != nullptr;
}

// Drives both motors at the same level and returns true only if SDL accepted the request. A
// strength of 0.5 gives level 32767.
bool rumble(int ms, float strength) {
    if (!gPad || ms <= 0) return false;
    const float s = std::clamp(strength, 0.f, 1.f);
    const auto level = static_cast<Uint16>(s * 65535.f);
    return SDL_GameControllerRumble(gPad, level, level, static_cast<Uint32>(ms)) == 0;
}

bool rumblePattern(const std::vector<int64_t>& pattern, float strength) {
    if (!gPad) return false;
    gPattern.clear();
    gNextSegment = 0;
    gPatternLevel = static_cast<Uint16>(std::clamp(strength, 0.f, 1.f) * 65535.f);
    Uint64 at = SDL_GetTicks64();
    // Entries alternate between pause and vibration, beginning with a pause, and both advance the
    // clock. The pattern 0, 100, 50, 200 gives a segment of 100 ms at once and one of 200 ms
    // starting at 150 ms.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Negative lengths count as 0 and long ones are cut to ten seconds; a vibration of length
        // 0 adds no segment.
        const int64_t ms = std::clamp<int64_t>(pattern[i], 0, 10000);
        if (i % 2 == 1 && ms > 0) gPattern.push_back(Segment{at, static_cast<Uint32>(ms)});
        at += static_cast<Uint64>(ms);
    }
    playPattern();
    return true;
}

void install() {
    Engine::addSystem(Phase::Input, "input", [] {
        beginFrame();
        pumpDevices();
    });
}

}  // namespace platform::Input
