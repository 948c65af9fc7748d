#pragma once
// The process's one register of singletons. Every process-wide instance (the engine's worlds,
// the object pools, the save and the settings, the save's store, the design tables) files here
// how it goes back to its state before first use; the game's exit and the tests' main put them
// all back at once, so a run ends tidily and every test starts from a clean process. The
// instances keep the accessors of their design (`PlayerData::Instance()`, the table managers'
// `Instance()`, ...) and are still made on first use or by the start-up work.
#include <functional>
#include <string>
#include <vector>

namespace platform::Singletons {

// The order instances go back in: what lives in the scene first, then the game's state that
// points into the scene or the store, then the store, then the tables everything reads.
enum class Stage { Scene, Game, Store, Tables };

// Files how an instance goes back. Each instance files once (see Registration).
void add(Stage stage, std::string name, std::function<void()> reset);

// Puts every filed instance back, stage by stage, within a stage in the order they were filed.
void resetAll();

// The names filed, in the order resetAll visits them.
std::vector<std::string> names();

// Files an instance from a constant at namespace scope of the instance's own source file:
// `const platform::Singletons::Registration kReset{Stage::Game, "PlayerData", [] { ... }};`
struct Registration {
    Registration(Stage stage, std::string name, std::function<void()> reset) {
        add(stage, std::move(name), std::move(reset));
    }
};

}  // namespace platform::Singletons
