#pragma once

namespace app {

// Plugs every engine facility into the frame (input, physics with the game's layers,
// navigation, animation, rendering, screen UI). The benchmarks and the game share it.
void installEngineSystems();

}  // namespace app
