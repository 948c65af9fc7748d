#pragma once
// The key-value settings store: ints and strings by key, on SQLite.
// Every set is committed at once (write-through, WAL; in the browser a rollback journal and a
// copy to the page's IndexedDB storage after each write), so a crash loses nothing that was set.
//
// A write the file refuses (no room on the disk, another program holding the file) is never
// dropped: it waits in memory, in order, every read answers as if it were written, and
// retryPending() writes it once the file takes it. Nothing of this blocks a frame: the first try
// waits at most kWriteWaitMs for a lock, a retry not at all.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// The store cannot be used, and its file was left as it is: another program holds it, or the
// file or its folder cannot be written.
class StoreError : public std::runtime_error {
public:
    enum class Kind { Busy, ReadOnly, CannotOpen };
    StoreError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.db";
    // How long an open waits for another program that holds the file.
    static constexpr int kBusyTimeoutMs = 2000;
    // How long a write's first try waits for it; a write still refused then waits in memory.
    static constexpr int kWriteWaitMs = 100;
    // How often retryPendingIfDue() tries the waiting writes again.
    static constexpr int kRetryIntervalMs = 250;

    // Opens (or creates) the store at path. Only a file that is not a database (or not this
    // store's) is broken: it is moved aside with a ".broken" suffix, reported in the log, and a
    // fresh store is used. A file that is busy, locked or read-only, or a folder that cannot be
    // written, is left untouched and reported by throwing StoreError.
    explicit SettingsStore(const std::filesystem::path& path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The process-wide store in the data location, opened on first use; throws StoreError.
    static SettingsStore& instance();
    // The process-wide store if it is open, else null (never opens it).
    static SettingsStore* openInstance();
    // Closes the process-wide store (the next instance() reopens, possibly elsewhere).
    static void closeInstance();

    // A key written as the other type reads as absent.
    int getInt(const std::string& key, int defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    std::optional<int> findInt(const std::string& key) const;
    std::optional<std::string> findString(const std::string& key) const;

    // A stored value as it is in the file, whatever its type.
    struct Value {
        enum class Type { Int, Real, Text, Blob };
        Type type = Type::Int;
        int64_t intValue = 0;
        double realValue = 0.0;
        std::string bytes;  // text, or the blob's bytes
        // A readable rendering for the log and the screen (a long text cut to a short prefix).
        std::string describe() const;
    };
    std::optional<Value> findValue(const std::string& key) const;
    // Copies a value under another key exactly as stored (any type), replacing what was there.
    void copyKey(const std::string& from, const std::string& to);

    // A write that the file refuses is logged as an error and waits (see pendingWrites());
    // writeFailures() counts the refused writes.
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();
    // Writes are already durable; this folds the write-ahead log into the main file.
    void save();
    int writeFailures() const { return writeFailures_; }

    // Refused writes, waiting in memory in the order they were made. A later write of the same
    // key replaces a waiting one; while any waits, new writes go behind it, so the file always
    // takes them in order.
    std::size_t pendingWrites() const { return pending_.size(); }
    // The keys they touch, in order, each once ("*" for deleting every key).
    std::vector<std::string> pendingKeys() const;
    // Why the file refused the last write ("database or disk is full", "database is locked").
    const std::string& lastWriteError() const { return lastWriteError_; }
    // Tries the waiting writes now, in order, each without waiting for a lock, and stops at the
    // first one still refused. True when none is left.
    bool retryPending();
    // retryPending() at most once every kRetryIntervalMs of wall time; the frame calls this.
    bool retryPendingIfDue();
    // At the end of a run: retries until none is left or timeout has passed, calling
    // betweenTries (or sleeping kRetryIntervalMs) in between. True when none is left.
    bool flushPending(std::chrono::milliseconds timeout, const std::function<void()>& betweenTries = {});
    // For a copy step outside the file (the browser's copy of it to the page's storage): a copy
    // that failed waits and is retried with the writes, by calling the step again through
    // Files::persistData(), which reports a refused copy by throwing FileError.
    void copyRefused(const std::string& why);

    struct Entry {
        std::string key;
        std::optional<int> intValue;
        std::optional<std::string> stringValue;
    };
    // What the file holds now (writes still waiting are not in it).
    std::vector<Entry> entries() const;

    const std::filesystem::path& path() const { return path_; }
    // The path the last broken file was moved to, empty if none.
    const std::filesystem::path& brokenCopy() const { return brokenCopy_; }

private:
    struct Impl;
    struct Write {
        enum class Kind { SetInt, SetString, Delete, DeleteAll, Copy, CopyOut };
        Kind kind = Kind::SetInt;
        std::string key;  // the key written (for Copy: the one copied from)
        std::string to;   // Copy: the key copied to
        int intValue = 0;
        std::string text;
    };
    // A write as it comes: straight to the file, or behind the ones that wait.
    void submit(Write w);
    // One try; a refused try is counted, and logged when it is the write's first.
    bool attempt(const Write& w, int waitMs, bool first);
    void apply(const Write& w);
    // What the waiting writes before position end make of key: nothing when none touches it,
    // else the value (or no value when deleted).
    std::optional<std::optional<Value>> waiting(const std::string& key, std::size_t end) const;
    std::optional<Value> onDisk(const std::string& key) const;

    std::filesystem::path path_;
    std::filesystem::path brokenCopy_;
    std::unique_ptr<Impl> impl_;
    int writeFailures_ = 0;
    std::vector<Write> pending_;
    std::string lastWriteError_;
    std::chrono::steady_clock::time_point nextRetry_{};
};

}  // namespace platform
