#pragma once
// The packaged-files location (read only), the persistent data location (read-write) and
// plain file operations. Paths of packaged files are relative ("Config/Config.data").
#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Files {

// The assets folder beside the executable, else the one in the source tree (runs from the build).
std::filesystem::path packagedDir();
void setPackagedDir(const std::filesystem::path& dir);

// $XDG_DATA_HOME/swarmfire (or ~/.local/share/swarmfire) unless overridden; created on demand.
std::filesystem::path dataDir();
void setDataDir(const std::filesystem::path& dir);

bool packagedExists(const std::string& relative);
// Throws FileError naming the file when it is missing or unreadable.
std::string readPackaged(const std::string& relative);

std::string readFile(const std::filesystem::path& path);
// Writes through a temporary file and a rename, so a crash never leaves half a file.
void writeFile(const std::filesystem::path& path, std::string_view bytes);
void makeDirs(const std::filesystem::path& dir);
// Returns false when there was nothing to delete.
bool deleteFile(const std::filesystem::path& path);

}  // namespace Files
}  // namespace platform
