#include "app/AppOptions.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto options = app::parseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    return app::runGame(*options);
}
