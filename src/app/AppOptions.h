#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"

namespace app {

struct AppOptions {
    bool headless = false;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;         // empty: the XDG data location
    std::string scene;           // empty: the first scene
    float maxSeconds = -1.f;     // game time; negative: no limit
    std::string reportPath;      // "-" for stdout; empty: no report
    bool bot = false;            // the built-in player plays
    bool fixedFrames = false;    // a windowed run advances 1/60 s per frame, as a headless one does
    int battles = 0;             // stop after this many battles have shown their result; 0: no limit
    std::string lang = "cn";     // interface language: "cn" or "en"
    bool langGiven = false;      // otherwise the language saved on the settings screen applies
    std::string screenshotPath;  // empty: none
    float screenshotAt = 0.f;    // game time of the screenshot
    bool screenshotAtGiven = false;
    std::string inputScriptPath;                            // empty: none
    std::vector<platform::InputScript::Event> inputScript;  // its events, checked
    int windowWidth = 1280;                                 // window size in points (fitted to the screen)
    int windowHeight = 720;
};

// Parses argv. On --help or a bad argument it returns no options and sets exitCode
// (0 for help, 2 for an error) after printing the message.
std::optional<AppOptions> parseOptions(int argc, char** argv, int& exitCode);

}  // namespace app
