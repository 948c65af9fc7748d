#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "app/RunReport.h"
#include "platform/host/Host.h"

int main(int argc, char** argv) {
    app::guardStandardStreams();
    int exitCode = 0;
    const auto options = app::parseOptions(argc, argv, exitCode);
    if (options) exitCode = app::runGame(*options);
    // A run that could not start tells the page too (a running one tells it when it ends).
    if (exitCode != 0) platform::Host::finished(exitCode, "");
    return exitCode;
}
