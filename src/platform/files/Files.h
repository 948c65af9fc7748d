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
// In the browser: /data, the folder that the page keeps in its IndexedDB storage.
std::filesystem::path dataDir();
void setDataDir(const std::filesystem::path& dir);

// Makes what was written to the data location survive the process. The desktop's files are
// already durable; the browser's live in memory, so this starts copying them into the page's
// IndexedDB storage (once more after a copy in progress, if one is). Call after each write
// that must not be lost.
void persistData();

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
