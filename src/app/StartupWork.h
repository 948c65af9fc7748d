#pragma once
// The start-up work that every scene after the loading scene relies on: the packaged
// Config.data copied into the data location, the tables loaded, the save restored. Used when
// a run starts directly in a later scene (--scene) for development and tests.
#include <string>

namespace app {

// Returns an empty text on success, else a line saying which step failed and why.
std::string runStartupWork();

}  // namespace app
