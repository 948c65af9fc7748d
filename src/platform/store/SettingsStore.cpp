#include "platform/store/SettingsStore.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace platform {
namespace fs = std::filesystem;

struct SettingsStore::Impl {
    SQLite::Database db;
    SQLite::Statement select;
    SQLite::Statement upsertInt;
    SQLite::Statement upsertString;
    SQLite::Statement remove;

    explicit Impl(const fs::path& path)
        : db(open(path)),
          select(db, "SELECT ivalue, svalue FROM settings WHERE key = ?"),
          upsertInt(db,
                    "INSERT INTO settings(key, ivalue, svalue) VALUES(?, ?, NULL) "
                    "ON CONFLICT(key) DO UPDATE SET ivalue = excluded.ivalue, svalue = NULL"),
          upsertString(db,
                       "INSERT INTO settings(key, ivalue, svalue) VALUES(?, NULL, ?) "
                       "ON CONFLICT(key) DO UPDATE SET ivalue = NULL, svalue = excluded.svalue"),
          remove(db, "DELETE FROM settings WHERE key = ?") {}

    static SQLite::Database open(const fs::path& path) {
        SQLite::Database db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
#ifdef __EMSCRIPTEN__
        // The browser's file system has no shared memory for a write-ahead log: a rollback
        // journal, and the whole file is copied to the page's storage after each write.
        db.exec("PRAGMA journal_mode=DELETE");
#else
        db.exec("PRAGMA journal_mode=WAL");
#endif
        db.exec("PRAGMA synchronous=NORMAL");
        db.exec(
            "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, ivalue INTEGER, svalue TEXT, "
            "CHECK ((ivalue IS NULL) <> (svalue IS NULL)))");
        // Reading the table proves the file is a database we can use.
        db.exec("SELECT count(*) FROM settings");
        return db;
    }

    // Runs the select for key; true when a row exists.
    bool find(const std::string& key) {
        select.reset();
        select.bind(1, key);
        return select.executeStep();
    }
};

namespace {

fs::path freeBrokenName(const fs::path& path) {
    fs::path candidate = path.string() + ".broken";
    for (int i = 1; fs::exists(candidate); ++i) candidate = path.string() + ".broken" + std::to_string(i);
    return candidate;
}

std::unique_ptr<SettingsStore>& globalStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}  // namespace

SettingsStore::SettingsStore(const fs::path& path) : path_(path) {
    if (path.has_parent_path()) Files::makeDirs(path.parent_path());
    try {
        impl_ = std::make_unique<Impl>(path);
    } catch (const SQLite::Exception& e) {
        brokenCopy_ = freeBrokenName(path);
        logError("settings store {} is unreadable ({}); moved it to {} and started a fresh store", path.string(),
                 e.what(), brokenCopy_.string());
        std::error_code ec;
        fs::rename(path, brokenCopy_, ec);
        for (const char* suffix : {"-wal", "-shm"}) {
            const fs::path side = path.string() + suffix;
            if (fs::exists(side)) fs::rename(side, brokenCopy_.string() + suffix, ec);
        }
        impl_ = std::make_unique<Impl>(path);
    }
}

SettingsStore::~SettingsStore() = default;

SettingsStore& SettingsStore::instance() {
    auto& store = globalStore();
    if (!store) store = std::make_unique<SettingsStore>(Files::dataDir() / kFileName);
    return *store;
}

void SettingsStore::closeInstance() { globalStore().reset(); }

std::optional<int> SettingsStore::findInt(const std::string& key) const {
    if (!impl_->find(key) || impl_->select.isColumnNull(0)) return std::nullopt;
    return static_cast<int>(impl_->select.getColumn(0).getInt64());
}

std::optional<std::string> SettingsStore::findString(const std::string& key) const {
    if (!impl_->find(key) || impl_->select.isColumnNull(1)) return std::nullopt;
    return impl_->select.getColumn(1).getString();
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    return findInt(key).value_or(defaultValue);
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    return findString(key).value_or(defaultValue);
}

void SettingsStore::setInt(const std::string& key, int value) {
    auto& st = impl_->upsertInt;
    st.reset();
    st.bind(1, key);
    st.bind(2, value);
    st.exec();
    Files::persistData();
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    auto& st = impl_->upsertString;
    st.reset();
    st.bind(1, key);
    st.bind(2, value);
    st.exec();
    Files::persistData();
}

bool SettingsStore::hasKey(const std::string& key) const { return impl_->find(key); }

void SettingsStore::deleteKey(const std::string& key) {
    auto& st = impl_->remove;
    st.reset();
    st.bind(1, key);
    st.exec();
    Files::persistData();
}

void SettingsStore::deleteAll() {
    impl_->db.exec("DELETE FROM settings");
    Files::persistData();
}

void SettingsStore::save() { impl_->db.exec("PRAGMA wal_checkpoint(PASSIVE)"); }

std::vector<SettingsStore::Entry> SettingsStore::entries() const {
    std::vector<Entry> out;
    SQLite::Statement all(impl_->db, "SELECT key, ivalue, svalue FROM settings ORDER BY key");
    while (all.executeStep()) {
        Entry e;
        e.key = all.getColumn(0).getString();
        if (!all.isColumnNull(1)) e.intValue = static_cast<int>(all.getColumn(1).getInt64());
        if (!all.isColumnNull(2)) e.stringValue = all.getColumn(2).getString();
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace platform
