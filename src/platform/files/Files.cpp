#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/file.h>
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
    return ec ? fs::path{} : exe.parent_path();
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The page's JavaScript (platform/host/page/pre.js) keeps /data in IndexedDB.
EM_JS(void, game_persist_data, (), { Module.gameStorage.persist(); });
EM_JS(int, game_kept_state, (), {
    const s = Module.gameData.status;
    return s === 'retrying' ? 1 : s === 'full' ? 2 : s === 'unavailable' ? 3 : 0;
});
EM_JS(int, game_set_aside_records, (), { return Module.gameData.setAside; });
#endif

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

void setPackagedDir(const fs::path& dir) { packagedOverride() = dir; }

fs::path dataDir() {
    fs::path dir = dataDirPath();
    makeDirs(dir);
    return dir;
}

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

void setDataDir(const fs::path& dir) { dataOverride() = dir; }

void persistData() {
#ifdef __EMSCRIPTEN__
    game_persist_data();
#endif
}

KeptState keptState() {
#ifdef __EMSCRIPTEN__
    switch (game_kept_state()) {
        case 1: return KeptState::Retrying;
        case 2: return KeptState::Full;
        case 3: return KeptState::NotKept;
        default: return KeptState::Kept;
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

std::string readPackaged(const std::string& relative) { return readFile(packagedDir() / relative); }

std::string readFile(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) throw FileError("cannot read " + path.string() + ": it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError("cannot open " + path.string());
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) throw FileError("cannot read " + path.string());
    return std::move(out).str();
}

void writeFile(const fs::path& path, std::string_view bytes) {
    if (path.has_parent_path()) makeDirs(path.parent_path());
    const fs::path tmp = path.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw FileError("cannot write " + tmp.string());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) throw FileError("cannot write " + tmp.string());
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
    std::error_code isDirEc;
    if (!fs::is_directory(dir, isDirEc))
        throw FileError("cannot create folder " + dir.string() + ": " + ec.message());
}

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

struct ClaimState {
    std::optional<DataDirClaim> claim;
    int fd = -1;
};
ClaimState& claimState() {
    static ClaimState s;
    return s;
}

}  // namespace

fs::path keepAside(const fs::path& path) {
    std::error_code ec;
    fs::path copy = path.string() + ".broken";
    for (int n = 2; fs::exists(fs::symlink_status(copy, ec)); ++n) copy = path.string() + ".broken." + std::to_string(n);
    fs::rename(path, copy, ec);
    if (ec) throw FileError("cannot move " + path.string() + " aside to " + copy.string() + ": " + ec.message());
    keptAside().push_back({path, copy});
    return copy;
}

std::vector<KeptAside> takeKeptAside() {
    std::vector<KeptAside> out;
    out.swap(keptAside());
    return out;
}

const DataDirClaim& claimDataDir() {
    ClaimState& s = claimState();
    if (s.claim) return *s.claim;
    DataDirClaim c;
    try {
        const fs::path lockFile = dataDir() / "game.lock";
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            c.problem = "cannot open " + lockFile.string() + ": " + std::strerror(errno);
        } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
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
            if (::ftruncate(fd, 0) == 0) {
                const ssize_t n = ::write(fd, pid.data(), pid.size());
                (void)n;
            }
            s.fd = fd;
            c.ok = true;
        }
    } catch (const FileError& e) {
        c.problem = e.what();
    }
    s.claim = c;
    return *s.claim;
}

const DataDirClaim* dataDirClaim() {
    const ClaimState& s = claimState();
    return s.claim ? &*s.claim : nullptr;
}

void releaseDataDir() {
    ClaimState& s = claimState();
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    s.claim.reset();
}

}  // namespace platform::Files
