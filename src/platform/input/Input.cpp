/*
 * Keeps the current input in one process-wide State: the feed calls write keys, pointers, stick
 * and focus into it, and the queries read it back. A held key lasts until its release, while
 * pressed flags and the focus loss last until beginFrame clears them, so beginFrame has to run
 * before a frame's events are fed. A pointer's Down is offered to the handlers by priority, and
 * the one that accepts it is recorded by name as a capture, which the later Move and Up events of
 * that pointer follow.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <vector>

namespace platform::Input {
namespace {

constexpr float kGamepadDeadZone = 0.2f;
constexpr int kMaxPointers = 16;

struct Handler {
    std::string name;
    int priority = 0;
    PointerHandler handle;
};

struct Capture {
    int pointer = -1;
    std::string handler;
};

struct State {
    std::array<bool, static_cast<std::size_t>(Key::Count)> held{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> pressed{};
    std::vector<Handler> handlers;
    std::vector<Capture> captures;
    Vec2 stick{0.f};
    bool focusLost = false;
    bool focused = true;
    InputKind last = InputKind::Touch;
    uint64_t serial = 0;
    // The value of serial at each key's last press; 0 until the key is first pressed after a
    // reset.
    std::array<uint64_t, static_cast<std::size_t>(Key::Count)> keySerial{};
    bool scripted = false;
    Vec2 scriptedAxes{0.f};
    Vec2 screen{1280.f, 720.f};
    float ppp = 1.f;
};

State& state() {
    // Never freed: objects destroyed at exit still call in.
    static auto* s = new State();
    return *s;
}

std::size_t idx(Key k) {
    return static_cast<std::size_t>(k);
}

// Shortens a vector longer than 1 and leaves shorter ones alone: (1, 1) becomes about (0.71,
// 0.71), so a diagonal is no faster than a straight move.
Vec2 capLength(Vec2 v) {
    const float len = glm::length(v);
    return len > 1.f ? v / len : v;
}

Handler* findHandler(const std::string& name) {
    for (auto& h : state().handlers)
        if (h.name == name) return &h;
    return nullptr;
}

}  // namespace

void beginFrame() {
    state().pressed.fill(false);
    state().focusLost = false;
}

void feedFocusLost() {
    state().focusLost = true;
    state().focused = false;
}

bool focusLost() {
    return state().focusLost;
}

void feedFocusGained() {
    state().focused = true;
}

bool hasFocus() {
    return state().focused;
}

InputKind lastKind() {
    return state().last;
}

uint64_t pressSerial() {
    return state().serial;
}

uint64_t pressSerial(Key key) {
    return key == Key::Count ? 0 : state().keySerial[idx(key)];
}

void feedKey(Key key, bool down) {
    State& s = state();
    if (key == Key::Count) return;
    // Only the change from up to down counts as a press: a repeated down for a held key sets no
    // pressed flag and takes no new serial.
    if (down && !s.held[idx(key)]) {
        s.pressed[idx(key)] = true;
        s.keySerial[idx(key)] = ++s.serial;
        s.focused = true;
        // Relies on the order of Key: the pad keys must stay together at the end of the enum, from
        // PadA on.
        s.last = key >= Key::PadA ? InputKind::Pad : InputKind::Keys;
    }
    s.held[idx(key)] = down;
}

bool keyHeld(Key key) {
    return key != Key::Count && state().held[idx(key)];
}
bool keyPressed(Key key) {
    return key != Key::Count && state().pressed[idx(key)];
}

void addPointerHandler(const std::string& name, int priority, PointerHandler handler) {
    removePointerHandler(name);
    auto& hs = state().handlers;
    Handler h{name, priority, std::move(handler)};
    // Stable: among equal priorities the first added asks first.
    auto at = std::find_if(hs.begin(), hs.end(), [&](const Handler& o) { return o.priority < priority; });
    hs.insert(at, std::move(h));
}

void removePointerHandler(const std::string& name) {
    State& s = state();
    std::erase_if(s.handlers, [&](const Handler& h) { return h.name == name; });
    std::erase_if(s.captures, [&](const Capture& c) { return c.handler == name; });
}

void feedPointer(const PointerEvent& event) {
    State& s = state();
    auto cap = std::find_if(s.captures.begin(), s.captures.end(),
                            [&](const Capture& c) { return c.pointer == event.id; });
    if (event.phase == PointerPhase::Down) {
        ++s.serial;
        s.focused = true;
        s.last = event.id == 0 ? InputKind::Mouse : InputKind::Touch;
        // A second Down without an Up (a lost release): end the old press first.
        if (cap != s.captures.end()) {
            PointerEvent up{PointerPhase::Up, event.id, event.position};
            // The name is copied before the erase, which invalidates cap.
            const std::string name = cap->handler;
            s.captures.erase(cap);
            if (Handler* h = findHandler(name)) {
                PointerHandler handle = h->handle;
                handle(up);
            }
        }
        // With 16 pointers captured a further press reaches no handler, though it has already
        // counted in serial and last.
        if (static_cast<int>(s.captures.size()) >= kMaxPointers) return;
        // Handlers may add or remove handlers while they run: walk a copy of the names.
        std::vector<std::string> names;
        names.reserve(s.handlers.size());
        for (const auto& h : s.handlers) names.push_back(h.name);
        for (const auto& name : names) {
            Handler* h = findHandler(name);
            if (!h) continue;
            PointerHandler handle = h->handle;
            if (handle(event)) {
                s.captures.push_back(Capture{event.id, name});
                return;
            }
        }
        return;
    }
    if (cap == s.captures.end()) return;  // moves of a pointer nobody took
    const std::string name = cap->handler;
    // The capture goes before the handler runs, so a handler that calls releaseAllPointers during
    // its Up does not get a second one.
    if (event.phase == PointerPhase::Up) s.captures.erase(cap);
    if (Handler* h = findHandler(name)) {
        PointerHandler handle = h->handle;  // the handler may remove itself while it runs
        handle(event);
    }
}

void releaseAllPointers() {
    State& s = state();
    while (!s.captures.empty()) {
        const Capture c = s.captures.back();
        // Popped before the call, so a handler that calls back in here does not meet the same
        // capture again. The position (-1, -1) lies outside the screen.
        s.captures.pop_back();
        if (Handler* h = findHandler(c.handler)) {
            PointerHandler handle = h->handle;
            handle(PointerEvent{PointerPhase::Up, c.pointer, Vec2{-1.f}});
        }
    }
}

void feedGamepadStick(Vec2 stick) {
    const float len = glm::length(stick);
    if (len <= kGamepadDeadZone) {
        state().stick = Vec2{0.f};
        return;
    }
    // Rescale past the dead zone so the speed starts from zero instead of jumping.
    const float scaled = std::min(1.f, (len - kGamepadDeadZone) / (1.f - kGamepadDeadZone));
    // A length of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5; the direction is kept and the length stops at
    // 1.
    state().stick = stick / len * scaled;
    state().last = InputKind::Pad;
}

void setScriptedAxes(Vec2 axes) {
    state().scripted = true;
    state().scriptedAxes = capLength(glm::clamp(axes, Vec2{-1.f}, Vec2{1.f}));
}

void clearScriptedAxes() {
    state().scripted = false;
    state().scriptedAxes = Vec2{0.f};
}

Vec2 deviceAxes() {
    const State& s = state();
    // Scripted axes win even at (0, 0): held keys and the stick stay ignored until
    // clearScriptedAxes.
    if (s.scripted) return s.scriptedAxes;
    Vec2 k{0.f};
    if (keyHeld(Key::D) || keyHeld(Key::Right)) k.x += 1.f;
    if (keyHeld(Key::A) || keyHeld(Key::Left)) k.x -= 1.f;
    if (keyHeld(Key::W) || keyHeld(Key::Up)) k.y += 1.f;
    if (keyHeld(Key::S) || keyHeld(Key::Down)) k.y -= 1.f;
    // Opposite keys cancel: with only A and D held k is zero, and the stick decides.
    if (k.x != 0.f || k.y != 0.f) return capLength(k);
    return s.stick;
}

void setScreen(Vec2 sizePixels, float pixelsPerPoint) {
    // A size below one pixel or a ratio of 0 or less is ignored, and the previous value stays.
    if (sizePixels.x >= 1.f && sizePixels.y >= 1.f) state().screen = sizePixels;
    if (pixelsPerPoint > 0.f) state().ppp = pixelsPerPoint;
}

Vec2 screenSize() {
    return state().screen;
}
float pixelsPerPoint() {
    return state().ppp;
}

void reset() {
    // Assigns into the existing object, so references from state() stay valid; the serial, focus
    // and screen size return to their defaults too.
    state() = State{};
}

}  // namespace platform::Input
