#pragma once
// The sfxgen commands over a folder of sound descriptions (<name>.sfx).
#include <filesystem>
#include <ostream>

namespace sfxgen {

// Renders and checks every description; writes <name>.wav into outDir only when all pass.
// 0 on success, 1 with every problem on err.
int runBuild(const std::filesystem::path& dir, const std::filesystem::path& outDir, std::ostream& out,
             std::ostream& err);
// Renders and checks every description, printing each one's length, peak and level.
int runCheck(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

}  // namespace sfxgen
