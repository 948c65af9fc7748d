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
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The world of a facility the engine owns (the physics world, the navigation world).
class FacilityWorld {
public:
    virtual ~FacilityWorld() = default;
};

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
    // The scene world and the facilities' worlds are destroyed, and made afresh on first use.
    static void reset();
    // Destroys every scene object, then the facilities' worlds (last made, first gone), then
    // the scene world; routines, tweens and systems go too. The game's run ends with it.
    static void shutdown();

    // The facility world of type T (a FacilityWorld the engine may construct), made on first
    // use and owned by the engine until reset or shutdown.
    template <typename T>
    static T& facility() {
        return current_<T> ? *current_<T> : adopt<T>(new T());
    }
    // The facility world of type T if one is made, else nullptr (for components going away).
    template <typename T>
    static T* existing() {
        return current_<T>;
    }

    static bool quitRequested();
    static void requestQuit();

private:
    struct Entry {
        Phase phase;
        std::string name;
        System run;
    };
    struct Owned {
        std::unique_ptr<FacilityWorld> world;
        void (*forget)();
    };
    template <typename T>
    static T& adopt(T* world) {
        current_<T> = world;
        owned_.push_back(Owned{std::unique_ptr<FacilityWorld>(world), [] { current_<T> = nullptr; }});
        return *world;
    }
    static void closeWorlds();
    static void runPhase(Phase phase);
    template <typename T>
    static inline T* current_ = nullptr;
    static inline std::vector<Owned> owned_;
    static inline std::vector<Entry> systems_;
    static inline bool quit_ = false;
};

}  // namespace platform
