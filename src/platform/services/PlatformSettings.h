#pragma once
// The platform's region settings and the configuration the game initialises it with.
#include <string>

namespace platform {

enum class TapRegion { China, International };

// One region's registration: settings of the build, never written in code.
struct RegionSettings {
    std::string clientId;     // 18 lowercase letters and digits
    std::string clientToken;  // 40 letters and digits; a secret: never logged
    std::string serverUrl;    // https address of the region's endpoint
};

// What the game passes when it initialises the platform.
struct TapConfig {
    RegionSettings settings;
    TapRegion region = TapRegion::China;
    bool analyticsEnabled = true;
    std::string analyticsChannel;
    std::string gameVersion;
    bool advertiserIdCollection = false;
};

namespace PlatformSettings {

RegionSettings china();
RegionSettings international();
// Empty when the settings have the registered form, else what is wrong (no secret in it).
std::string checkForm(const RegionSettings& settings);

}  // namespace PlatformSettings
}  // namespace platform
