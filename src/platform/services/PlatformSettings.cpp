/*
 * Fills the two regions' settings from build constants and checks the form of such settings.
 * checkForm stops at the first failed test and returns a fixed text that does not quote the value.
 */
#include "platform/services/PlatformSettings.h"

#include <algorithm>
#include <cctype>

#include "platform/services/PlatformBuildSettings.h"

namespace platform::PlatformSettings {

RegionSettings china() {
    return {build::kCnClientId, build::kCnClientToken, build::kCnServerUrl};
}

RegionSettings international() {
    return {build::kIoClientId, build::kIoClientToken, build::kIoServerUrl};
}

std::string checkForm(const RegionSettings& s) {
    // Taking unsigned char keeps bytes above 127 from reaching the cctype functions as negative
    // values, which is undefined.
    const auto lowerOrDigit = [](unsigned char c) { return std::islower(c) || std::isdigit(c); };
    const auto alnum = [](unsigned char c) { return std::isalnum(c) != 0; };
    if (s.clientId.size() != 18 || !std::all_of(s.clientId.begin(), s.clientId.end(), lowerOrDigit))
        return "the client id is not 18 lowercase letters and digits";
    if (s.clientToken.size() != 40 || !std::all_of(s.clientToken.begin(), s.clientToken.end(), alnum))
        return "the client token is not 40 letters and digits";
    if (s.serverUrl.rfind("https://", 0) != 0 || s.serverUrl.size() <= 8)
        return "the server address is not an https address";
    return {};
}

}  // namespace platform::PlatformSettings
