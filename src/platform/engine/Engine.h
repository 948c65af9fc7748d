#pragma once
// The engine frame. Facilities that live outside the core (input, physics, navigation,
// animation, camera, rendering) plug into their phase as systems; the core runs the rest.
//
// One frame, in order:
//   1. Input      read devices, feed the joystick axes
//   2. FixedStep  0..8 fixed steps of 0.02 s (none while the time scale is 0); each runs the
//                 component fixed-step hooks, then the Physics systems (bodies, trigger events)
//   3. Frame      started hooks for new components, then every component frame hook
//   4. Routines   resume timed routines whose wait is over
//   5. Tweens     advance tweens and sequences
//   6. Navigation, Animation, Camera, Render   the systems of those phases
//   7. End        free destroyed objects, run a requested scene load
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class Phase { Input, Physics, Navigation, Animation, Camera, Render, EndOfFrame };

class Engine {
public:
    // A system runs once per fixed step (Physics) or once per frame (every other phase).
    using System = std::function<void()>;
    // Systems are kept by name, so installing the same one again replaces it.
    static void addSystem(Phase phase, std::string name, System system);
    static void removeSystem(const std::string& name);

    // Runs one frame of realDelta seconds (the headless runner passes 1/60).
    static void runFrame(float realDelta);

    // Clears the world, routines, tweens, time and systems: a clean engine (tests, restarts).
    static void reset();

    static bool quitRequested();
    static void requestQuit();

private:
    struct Entry {
        Phase phase;
        std::string name;
        System run;
    };
    static void runPhase(Phase phase);
    static inline std::vector<Entry> systems_;
    static inline bool quit_ = false;
};

}  // namespace platform
