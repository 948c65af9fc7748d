#pragma once
// The key-value settings store: ints and strings by key, on SQLite.
// Every set is committed at once (write-through, WAL; in the browser a rollback journal and a
// copy to the page's IndexedDB storage after each write), so a crash loses nothing that was set.
#include <cstdint>
#include <filesystem>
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
    // How long an open or a write waits for another program that holds the file.
    static constexpr int kBusyTimeoutMs = 2000;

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
        // A readable rendering for the log and the screen.
        std::string describe() const;
    };
    std::optional<Value> findValue(const std::string& key) const;
    // Copies a value under another key exactly as stored (any type), replacing what was there.
    void copyKey(const std::string& from, const std::string& to);

    // A write that the file refuses is logged as an error (the value stays in memory only);
    // writeFailures() counts them.
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();
    // Writes are already durable; this folds the write-ahead log into the main file.
    void save();
    int writeFailures() const { return writeFailures_; }

    struct Entry {
        std::string key;
        std::optional<int> intValue;
        std::optional<std::string> stringValue;
    };
    std::vector<Entry> entries() const;

    const std::filesystem::path& path() const { return path_; }
    // The path the last broken file was moved to, empty if none.
    const std::filesystem::path& brokenCopy() const { return brokenCopy_; }

private:
    struct Impl;
    template <typename F>
    void write(const char* what, const std::string& key, F&& f);
    std::filesystem::path path_;
    std::filesystem::path brokenCopy_;
    std::unique_ptr<Impl> impl_;
    int writeFailures_ = 0;
};

}  // namespace platform
