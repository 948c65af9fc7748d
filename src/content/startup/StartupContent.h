#pragma once
#include <string>

namespace content {

// "LoadingScene", its pictures, and the plain toast template when none is registered yet.
void registerStartupContent();
// The privacy agreement's text; in the browser it names the site's data rather than a data folder.
std::string privacyText(bool browser);

}  // namespace content
