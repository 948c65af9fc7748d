/*
 * Finds the packaged and data folders, reads and replaces whole files in them, and lets one
 * process at a time claim the data folder. Failures of reading, writing, moving and deleting are
 * thrown as FileError, which claimDataDir turns into the problem text of its claim. The folder
 * overrides, the list of files moved aside and the claim are state shared by the whole process.
 * The claim is worked out once from the data folder of that moment, so setDataDir belongs before
 * it, or after releaseDataDir.
 */
#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform::Files {
namespace fs = std::filesystem;
namespace {

// A static inside a function is built on first use, so static initialisers elsewhere can call this
// too. An empty path means no override.
fs::path& packagedOverride() {
    static fs::path p;
    return p;
}
fs::path& dataOverride() {
    static fs::path p;
    return p;
}

fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read the result is empty, and packagedDir then looks for "assets"
    // under the working directory.
    return ec ? fs::path{} : exe.parent_path();
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The page's JavaScript (platform/host/page/pre.js) keeps /data in IndexedDB.
// The JavaScript is kept as written: a C++ formatter would split its "===".
// clang-format off
EM_JS(void, game_persist_data, (), { Module.gameStorage.persist(); });
// clang-format on
// clang-format off
EM_JS(int, game_kept_state, (), {
    const s = Module.gameData.status;
    return s === 'retrying' ? 1 : s === 'full' ? 2 : s === 'unavailable' ? 3 : 0;
});
// clang-format on
// clang-format off
EM_JS(int, game_set_aside_records, (), { return Module.gameData.setAside; });
// clang-format on
#endif

// Looked up afresh on each call: the override first, then an assets folder beside the program,
// then the source folder fixed at build time.
fs::path packagedDir() {
    if (!packagedOverride().empty()) return packagedOverride();
#ifdef __EMSCRIPTEN__
    // Packaged with the build as the page's data file.
    return fs::path("/assets");
#endif
    const fs::path besideExe = executableDir() / "assets";
    std::error_code ec;
    if (fs::is_directory(besideExe, ec)) return besideExe;
    return fs::path(GAME_SOURCE_ASSETS_DIR);
}

void setPackagedDir(const fs::path& dir) {
    packagedOverride() = dir;
}

// Creates the folder, and so can throw FileError; dataDirPath only works out the name.
fs::path dataDir() {
    fs::path dir = dataDirPath();
    makeDirs(dir);
    return dir;
}

// A variable that is set but empty counts as unset. With no override and no XDG_DATA_HOME, a HOME
// of /home/user gives /home/user/.local/share/swarmfire.
fs::path dataDirPath() {
    fs::path dir = dataOverride();
#ifdef __EMSCRIPTEN__
    if (dir.empty()) dir = "/data";
#endif
    if (dir.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            dir = fs::path(xdg) / "swarmfire";
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            dir = fs::path(home) / ".local" / "share" / "swarmfire";
        } else {
            dir = fs::current_path() / "swarmfire-data";
        }
    }
    return dir;
}

void setDataDir(const fs::path& dir) {
    dataOverride() = dir;
}

void persistData() {
#ifdef __EMSCRIPTEN__
    game_persist_data();
#endif
}

KeptState keptState() {
#ifdef __EMSCRIPTEN__
    // The numbers are those game_kept_state returns; any status it does not list comes back as 0
    // and counts as Kept.
    switch (game_kept_state()) {
        case 1:
            return KeptState::Retrying;
        case 2:
            return KeptState::Full;
        case 3:
            return KeptState::NotKept;
        default:
            return KeptState::Kept;
    }
#else
    return KeptState::Kept;
#endif
}

int setAsideRecords() {
#ifdef __EMSCRIPTEN__
    return game_set_aside_records();
#else
    return 0;
#endif
}

bool packagedExists(const std::string& relative) {
    std::error_code ec;
    return fs::is_regular_file(packagedDir() / relative, ec);
}

std::string readPackaged(const std::string& relative) {
    return readFile(packagedDir() / relative);
}

std::string readFile(const fs::path& path) {
    // Opened without blocking: a FIFO or a device under a data file's name would otherwise hold
    // the frame loop for ever. Only a regular file is read; anything else counts as unreadable.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw FileError("cannot open " + path.string() + ": " + std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // The open descriptor is examined, not the path, so the check holds for the very file that is
    // read, even if the name is given to another one meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw FileError("cannot read " + path.string() + ": " + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) throw FileError("cannot read " + path.string() + ": it is a folder");
    if (!S_ISREG(st.st_mode)) throw FileError("cannot read " + path.string() + ": it is not a regular file");
    std::string out;
    // The size is only a hint for the buffer; reading goes on until read returns 0, so a file that
    // grows or reports size 0 still comes out whole.
    if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any bytes came, so it is simply tried again.
            if (errno == EINTR) continue;
            throw FileError("cannot read " + path.string() + ": " + std::strerror(errno));
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

// Writes a full copy beside the target and renames it over the old file, so a reader finds either
// the old content or the new, and a failed write leaves the old file as it was. For process 4321,
// save.json goes through save.json.tmp4321; isLeftoverTemporary relies on this form of name.
void writeFile(const fs::path& path, std::string_view bytes) {
    if (path.has_parent_path()) makeDirs(path.parent_path());
    const fs::path tmp = path.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw FileError("cannot write " + tmp.string());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes out the buffered bytes so that a failed write shows in the check below, before
        // the rename.
        out.flush();
        if (!out) {
            // A full disk: the half-written copy goes, or every failed start leaves one more.
            out.close();
            std::error_code ec;
            fs::remove(tmp, ec);
            throw FileError("cannot write " + tmp.string());
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw FileError("cannot replace " + path.string());
    }
}

void makeDirs(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!ec) return;
    // The error counts only if no folder stands there now; another process may have made it in the
    // meantime.
    std::error_code isDirEc;
    if (!fs::is_directory(dir, isDirEc))
        throw FileError("cannot create folder " + dir.string() + ": " + ec.message());
}

// A file that is not there gives false; only a real failure throws.
bool deleteFile(const fs::path& path) {
    std::error_code ec;
    const bool removed = fs::remove(path, ec);
    if (ec) throw FileError("cannot delete " + path.string() + ": " + ec.message());
    return removed;
}

namespace {

std::vector<KeptAside>& keptAside() {
    static std::vector<KeptAside> list;
    return list;
}

// The lock lasts as long as fd stays open; -1 means none is held.
struct ClaimState {
    std::optional<DataDirClaim> claim;
    int fd = -1;
};
ClaimState& claimState() {
    static ClaimState s;
    return s;
}

}  // namespace

// Renames the file to the first free name (save.json.broken, then save.json.broken.2, .3 and so
// on) and notes the move for takeKeptAside. Names are tested without following links, so a
// dangling link counts as taken and is not overwritten.
fs::path keepAside(const fs::path& path) {
    std::error_code ec;
    fs::path copy = path.string() + ".broken";
    for (int n = 2; fs::exists(fs::symlink_status(copy, ec)); ++n)
        copy = path.string() + ".broken." + std::to_string(n);
    fs::rename(path, copy, ec);
    if (ec)
        throw FileError("cannot move " + path.string() + " aside to " + copy.string() + ": " + ec.message());
    keptAside().push_back({path, copy});
    return copy;
}

std::vector<KeptAside> takeKeptAside() {
    std::vector<KeptAside> out;
    // The swap empties the list, so each move is handed out once.
    out.swap(keptAside());
    return out;
}

bool isLeftoverTemporary(const fs::path& file) {
    // "NAME.tmpPID", the name writeFile writes through.
    const std::string name = file.filename().string();
    // In save.json.tmp4321 the mark is found at 9 and the digits run from 13 to the end. A bare
    // ".tmp12", "save.tmp" without digits and "save.tmp12x" are all refused.
    const auto at = name.rfind(".tmp");
    if (at == std::string::npos || at == 0 || at + 4 == name.size()) return false;
    for (std::size_t i = at + 4; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

std::size_t removeLeftoverTemporaries() {
    // Only the holder of the folder's lock writes into it, so every temporary file found here
    // is a write that an earlier run never finished (a full disk, a crash).
    std::size_t removed = 0;
    const fs::path data = dataDirPath();
    for (const fs::path& dir : {data, data / "Config"}) {
        std::error_code ec;
        // A folder that does not exist sets ec and is passed over, as is a file that cannot be
        // removed; neither stops the start.
        for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            std::error_code typeEc;
            if (!it->is_regular_file(typeEc) || !isLeftoverTemporary(it->path())) continue;
            std::error_code removeEc;
            if (fs::remove(it->path(), removeEc)) ++removed;
        }
    }
    return removed;
}

// The first result is kept, failures included, so trying again takes a releaseDataDir first.
const DataDirClaim& claimDataDir() {
    ClaimState& s = claimState();
    if (s.claim) return *s.claim;
    DataDirClaim c;
    try {
        const fs::path lockFile = dataDir() / "game.lock";
        // Anything but a regular file under the name (a link would have the pid written
        // through it into another file) is moved aside first.
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(lockFile, ec);
        if (fs::exists(st) && !fs::is_regular_file(st)) keepAside(lockFile);
        // Opened without truncating, because until the lock is won the pid inside may belong to a
        // running copy. O_NOFOLLOW refuses a link that appeared since the check above, and
        // O_CLOEXEC keeps programs started from here from holding the lock on.
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) {
            c.problem = "cannot open " + lockFile.string() + ": " + std::strerror(errno);
        } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Saved first, since close may change errno.
            const int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK) {
                c.inUse = true;
                c.problem = "another copy of the game is running on " + dataDirPath().string();
            } else {
                c.problem = "cannot lock " + lockFile.string() + ": " + std::strerror(err);
            }
        } else {
            // Who holds the folder, for a look; the lock itself is what counts.
            const std::string pid = std::to_string(::getpid()) + "\n";
            // Without the truncation a shorter pid would leave old digits behind: 99 written over
            // 12345 would read 99, then 45 on the next line. A failure here does not affect the
            // claim.
            if (::ftruncate(fd, 0) == 0) {
                const ssize_t n = ::write(fd, pid.data(), pid.size());
                (void)n;
            }
            // Left open on purpose, as closing it would give up the lock. Leftovers are removed
            // only once the lock is held, or the unfinished write of a running copy could be
            // deleted.
            s.fd = fd;
            c.ok = true;
            removeLeftoverTemporaries();
        }
    } catch (const FileError& e) {
        c.problem = e.what();
    }
    s.claim = c;
    return *s.claim;
}

// Never makes a claim itself: nullptr until claimDataDir has run, and again after releaseDataDir.
const DataDirClaim* dataDirClaim() {
    const ClaimState& s = claimState();
    return s.claim ? &*s.claim : nullptr;
}

// Closing the descriptor drops the lock, while the lock file stays on disk. References and
// pointers to the old claim must not be used afterwards.
void releaseDataDir() {
    ClaimState& s = claimState();
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    s.claim.reset();
}

}  // namespace platform::Files
