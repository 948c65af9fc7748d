#pragma once
#include "app/AppOptions.h"

namespace app {

// Sets up the engine from the options, runs frames until the game quits or the game-time
// limit is reached, and writes the report. Returns the process exit code.
int runGame(const AppOptions& options);

}  // namespace app
