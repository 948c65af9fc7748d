#pragma once
// The home scene ("HomeScene"): tabs for the home, role and magic panels, the settings panel,
// the magic row template and the pictures the screens name.

namespace content {

inline constexpr const char* kHomeSceneName = "HomeScene";
inline constexpr const char* kMagicItemPath = "Prefabs/Home/MagicDetailItem";

void registerHomeContent();

}  // namespace content
