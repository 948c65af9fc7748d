#pragma once
// Registers every scene, template and picture of the game with the engine.

namespace content {

// The scene the game opens with when no --scene is given.
inline constexpr const char* kFirstScene = "LoadingScene";
inline constexpr const char* kEmptyScene = "EmptyScene";

void registerAll();

}  // namespace content
