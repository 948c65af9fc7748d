#pragma once
// The packaged-files location (read only), the persistent data location (read-write) and
// plain file operations. Paths of packaged files are relative ("Config/Config.data").
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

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
// The same path without creating it (never throws).
std::filesystem::path dataDirPath();
void setDataDir(const std::filesystem::path& dir);

// Makes what was written to the data location survive the process. The desktop's files are
// already durable; the browser's live in memory, so this starts copying them into the page's
// IndexedDB storage (once more after a copy in progress, if one is). Call after each write
// that must not be lost.
void persistData();

// Whether the data location outlives the page. The desktop's is always Kept. In the browser a
// copy that failed is tried again until one succeeds (Retrying, or Full when the browser's
// storage is full); NotKept: the browser keeps nothing for the page (no storage, or what it
// holds could not be read, and is left as it is), so progress ends with the page.
enum class KeptState { Kept, Retrying, Full, NotKept };
KeptState keptState();
// How many unreadable records of the browser's storage were moved aside at start (0 on the
// desktop); the rest of the save loads.
int setAsideRecords();

bool packagedExists(const std::string& relative);
// Throws FileError naming the file when it is missing or unreadable.
std::string readPackaged(const std::string& relative);

std::string readFile(const std::filesystem::path& path);
// Writes through a temporary file and a rename, so a crash never leaves half a file.
void writeFile(const std::filesystem::path& path, std::string_view bytes);
void makeDirs(const std::filesystem::path& dir);
// Returns false when there was nothing to delete.
bool deleteFile(const std::filesystem::path& path);

// Moves a file (or a folder) that cannot be read out of the way, to the first free name of
// path.broken, path.broken.2, ...; the move is recorded for takeKeptAside(). Returns the new
// name; throws FileError when it cannot be moved.
std::filesystem::path keepAside(const std::filesystem::path& path);
struct KeptAside {
    std::filesystem::path original;
    std::filesystem::path copy;
};
// The files moved aside since the last call, oldest first.
std::vector<KeptAside> takeKeptAside();

// One copy of the game per data folder: an exclusive lock on the folder's "game.lock", held
// until the process ends (or releaseDataDir). The claim is made once; later calls answer the
// first result.
struct DataDirClaim {
    bool ok = false;
    bool inUse = false;   // another running copy holds the folder
    std::string problem;  // why the folder could not be claimed, empty when ok
};
const DataDirClaim& claimDataDir();
// Removes the "NAME.tmpPID" files that an unfinished writeFile left in the data folder and its
// Config folder (the claim does this once it holds the folder). Returns how many went.
std::size_t removeLeftoverTemporaries();
bool isLeftoverTemporary(const std::filesystem::path& file);
// The claim made by this process, or null when none was tried (tests, tools).
const DataDirClaim* dataDirClaim();
void releaseDataDir();

}  // namespace Files
}  // namespace platform
