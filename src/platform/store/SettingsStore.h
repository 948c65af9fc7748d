#pragma once
// The key-value settings store: ints and strings by key, on SQLite.
// Every set is committed at once (write-through, WAL; in the browser a rollback journal and a
// copy to the page's IndexedDB storage after each write), so a crash loses nothing that was set.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.db";

    // Opens (or creates) the store at path. A file that is not a readable database is
    // renamed with a ".broken" suffix, reported in the log, and a fresh store is used.
    explicit SettingsStore(const std::filesystem::path& path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The process-wide store in the data location, opened on first use.
    static SettingsStore& instance();
    // Closes the process-wide store (the next instance() reopens, possibly elsewhere).
    static void closeInstance();

    // A key written as the other type reads as absent.
    int getInt(const std::string& key, int defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    std::optional<int> findInt(const std::string& key) const;
    std::optional<std::string> findString(const std::string& key) const;

    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();
    // Writes are already durable; this folds the write-ahead log into the main file.
    void save();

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
    std::filesystem::path path_;
    std::filesystem::path brokenCopy_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
