#pragma once
// The game's pause, with its reasons. Everything that stops the game asks here and nothing else
// sets the time scale: game time stands still while any reason holds and runs again when the
// last one is lifted (platform::Pause).
//
// The battle's pause as the player sees it: the pause panel (its button, Escape, the pad's
// Start, a lost focus) stops time with the battle still `Playing`; closing it with resume leaves
// the battle waiting for steering, and the first steering input (a touch of the joystick, a
// direction key, the pad's stick) goes on. The level-up choice stops time with the battle
// `Playing_Pause`. When a pause that had a battle reason ends, the resume event `OnGameResume`
// goes out (it sets `Playing`); a pause only of the screen (an upright window) sends nothing.
#include <cstdint>

namespace game {

enum class PauseReason : int {
    LevelUpChoice = 0,  // the level-up choice panel is up (the battle is Playing_Pause)
    PausePanel = 1,     // the pause panel is up
    AwaitingSteer = 2,  // the panel was closed with resume: the battle waits for steering
    FocusLost = 3,      // the window lost focus during a battle, until it comes back
    Upright = 4,        // the window is taller than wide (the turn-your-device screen)
};

class GamePause {
public:
    // Holds one reason. Holding the level-up choice sends `OnGamePause` (sender: sender).
    static void hold(PauseReason reason, void* sender = nullptr);
    // Lifts one reason; when that ends a pause that had a battle reason, `OnGameResume` goes out
    // with this sender. True when the pause ended.
    static bool lift(PauseReason reason, void* sender = nullptr);
    static bool held(PauseReason reason);
    // Any reason holds: game time stands still.
    static bool paused();

    // A steering input while the battle waits for it and nothing else holds: lifts the wait,
    // and the battle goes on. True when it did.
    static bool steer(void* sender);
    // The pause panel closes without leaving: its reason gives way to waiting for steering.
    static void closePanel();
    // Waiting after the panel closed, with nothing else holding but a lost focus (steering
    // brings the focus back): the resume hint shows.
    static bool waitingForSteer();

    // The battle is over (or its scene goes): its reasons go without a resume event; a reason
    // of the screen (upright) stays.
    static void endBattle();
};

}  // namespace game
