#pragma once

namespace content {

// "LoadingScene", its pictures, and the plain toast template when none is registered yet.
void registerStartupContent();

}  // namespace content
