#pragma once
// Runs the game executable as a hostile user would: with any arguments, on a data folder
// that may be read-only (also for root: the child gives up the right to override file
// permissions), with a time limit, optionally with a signal sent mid-run. Captures the exit,
// stdout and stderr; and reads a save as it is on disk.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace hostile {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;  // -1 when the process did not exit by itself
    int killedBy = 0;   // the signal that ended it, if any
    bool timedOut = false;
    std::string out, err;
    double seconds = 0.0;
};

struct RunOptions {
    std::string executable = GAME_EXECUTABLE;
    double timeoutSeconds = 120.0;
    // The child may not write where the permission bits say no, even as root.
    bool honourPermissions = false;
    // Sent once stderr shows this text (or after signalAfterSeconds when the text is empty).
    int signal = 0;
    std::string signalWhenSeen;
    double signalAfterSeconds = 0.0;
    // Or sent once this flag is raised (from another thread).
    const std::atomic<bool>* signalWhenRaised = nullptr;
    // A run with a window: the display driver and D-Bus keep allocations past the game's exit,
    // which a sanitizer build's leak check would report as the game's.
    bool windowed = false;
    // Called at every look at the running child with its pid and its stderr so far (to stop it,
    // change its files, hold its save, ...).
    std::function<void(pid_t, const std::string& err)> watch;
    // Where the child's stdout goes (captured into Outcome::out by default).
    enum class Stdout { Captured, Closed, DevFull, PipeWithoutReader } stdoutTo = Stdout::Captured;
    // A cap on the size of any file the child writes (bytes, 0: none), as a full disk would
    // refuse a write: a write past it fails (EFBIG) instead of raising SIGXFSZ.
    long long fileSizeLimit = 0;
};

inline std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

inline Outcome run(const std::vector<std::string>& args, const RunOptions& o = {}) {
    Outcome r;
    const fs::path dir = fs::temp_directory_path();
    const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(std::rand());
    const fs::path outFile = dir / ("hostile-out-" + tag), errFile = dir / ("hostile-err-" + tag);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        const int devnull = ::open("/dev/null", O_RDONLY);
        ::dup2(devnull, 0);
        switch (o.stdoutTo) {
            case RunOptions::Stdout::Captured:
                ::dup2(out, 1);
                break;
            case RunOptions::Stdout::Closed:
                ::close(1);
                break;
            case RunOptions::Stdout::DevFull:
                ::dup2(::open("/dev/full", O_WRONLY), 1);
                break;
            case RunOptions::Stdout::PipeWithoutReader: {
                int ends[2];
                if (::pipe(ends) != 0) ::_exit(126);
                ::close(ends[0]);
                ::dup2(ends[1], 1);
                break;
            }
        }
        if (o.fileSizeLimit > 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(o.fileSizeLimit), static_cast<rlim_t>(o.fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
        }
        if (o.honourPermissions && ::geteuid() == 0) {
            for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
                if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) ::_exit(125);
        }
        if (o.windowed) ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(o.executable.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(o.executable.c_str(), argv.data());
        ::_exit(127);
    }
    bool signalled = o.signal == 0;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool due =
            o.signalWhenRaised
                ? o.signalWhenRaised->load()
                : t >= o.signalAfterSeconds && (o.signalWhenSeen.empty() ||
                                                readAll(errFile).find(o.signalWhenSeen) != std::string::npos);
        if (o.watch) o.watch(pid, readAll(errFile));
        if (!signalled && due) {
            ::kill(pid, o.signal);
            signalled = true;
        }
        if (t > o.timeoutSeconds) {
            r.timedOut = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.killedBy = WTERMSIG(status);
    r.out = readAll(outFile);
    r.err = readAll(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    return r;
}

// Can a child of this process be kept from writing by the permission bits? (Not for root in
// a container that does not let it give up its capabilities.)
inline bool permissionsHold() {
    const fs::path d = fs::temp_directory_path() / ("hostile-probe-" + std::to_string(::getpid()));
    fs::create_directories(d);
    fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
    RunOptions o;
    o.executable = "/bin/sh";
    o.honourPermissions = true;
    o.timeoutSeconds = 10;
    const Outcome r = run({"-c", "touch '" + (d / "x").string() + "'"}, o);
    fs::permissions(d, fs::perms::owner_all);
    fs::remove_all(d);
    return r.exitCode != 0 && r.exitCode != 125;
}

// A folder of its own for one case, removed (writable again) afterwards.
struct Folder {
    fs::path path;
    explicit Folder(const std::string& name)
        : path(fs::temp_directory_path() / ("hostile-" + name + "-" + std::to_string(::getpid()))) {
        clear();
        fs::create_directories(path);
    }
    ~Folder() { clear(); }
    // Gives every file and folder under it back to its owner (to look at, or to remove).
    void makeWritable() {
        std::error_code ec;
        if (!fs::exists(path, ec)) return;
        fs::permissions(path, fs::perms::owner_all, ec);
        for (auto it = fs::recursive_directory_iterator(path, ec); it != fs::recursive_directory_iterator();
             it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, ec);
    }
    void clear() {
        makeWritable();
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The save as it is on disk: each key's value as text ("i:NUMBER", "s:TEXT", "b:N bytes", "r:NUMBER").
struct SaveOnDisk {
    std::map<std::string, std::string> values;
    std::optional<std::string> get(const std::string& key) const {
        const auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    std::string at(const std::string& key) const { return get(key).value_or("<absent>"); }
};

inline std::string describe(const SQLite::Column& c) {
    if (c.isInteger()) return "i:" + std::to_string(c.getInt64());
    if (c.isFloat()) return "r:" + std::to_string(c.getDouble());
    if (c.isText()) return "s:" + c.getString();
    return "b:" + std::to_string(c.getBytes()) + " bytes";
}

inline SaveOnDisk readSave(const fs::path& db) {
    SaveOnDisk s;
    SQLite::Database d(db.string(), SQLite::OPEN_READONLY);
    SQLite::Statement q(d, "SELECT key, ivalue, svalue FROM settings ORDER BY key");
    while (q.executeStep()) {
        const SQLite::Column i = q.getColumn(1), t = q.getColumn(2);
        s.values[q.getColumn(0).getString()] = describe(i.isNull() ? t : i);
    }
    return s;
}

// Writes raw values into a save (any SQLite type), making the store's table when missing.
struct SaveWriter {
    SQLite::Database db;
    explicit SaveWriter(const fs::path& path)
        : db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE) {
        db.exec("PRAGMA journal_mode=WAL");
        db.exec(
            "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, ivalue INTEGER, svalue TEXT, "
            "CHECK ((ivalue IS NULL) <> (svalue IS NULL)))");
    }
    void i(const std::string& key, long long v) {
        put(
            key, [&](SQLite::Statement& st) { st.bind(2, static_cast<int64_t>(v)); }, true);
    }
    void s(const std::string& key, const std::string& v) {
        put(
            key, [&](SQLite::Statement& st) { st.bind(2, v); }, false);
    }
    void blob(const std::string& key, const std::string& bytes) {
        put(
            key, [&](SQLite::Statement& st) { st.bind(2, bytes.data(), static_cast<int>(bytes.size())); },
            false);
    }
    void real(const std::string& key, double v) {
        put(
            key, [&](SQLite::Statement& st) { st.bind(2, v); }, true);
    }

    // A played save: chapter 3, role level 2, magic 1 at level 2, and 29 coins: one short of the
    // cheapest upgrade, so that a bot at home buys nothing and the coins stay as they are.
    void healthy() {
        i("Is20221010ver", 1);
        s("CreateTime", "638000000000000000");
        i("RoleId", 1);
        s("RoleInfo", "1,2");
        s("MagicInfo", "1,2;2,1;3,1;4,1;5,1");
        i("CoinCount", 29);
        i("GameLv", 3);
        i("HasAgreeYSXY", 1);
        i("AllowVibrate", 1);
    }

private:
    template <typename Bind>
    void put(const std::string& key, Bind bind, bool intColumn) {
        SQLite::Statement del(db, "DELETE FROM settings WHERE key = ?");
        del.bind(1, key);
        del.exec();
        SQLite::Statement st(db, intColumn ? "INSERT INTO settings(key, ivalue, svalue) VALUES(?, ?, NULL)"
                                           : "INSERT INTO settings(key, ivalue, svalue) VALUES(?, NULL, ?)");
        st.bind(1, key);
        bind(st);
        st.exec();
    }
};

}  // namespace hostile
