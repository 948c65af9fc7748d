#include "platform/store/SettingsStore.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <fmt/format.h>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/log/Singletons.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// The file is something else than this store: set it aside and start afresh. Anything else
// (busy, locked, read-only, no room, no rights) says nothing about the file's content.
bool isBrokenFile(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:     // a database, but not with this store's table
        case SQLITE_MISMATCH:
        case SQLITE_CONSTRAINT:
            return true;
        default:
            return false;
    }
}

StoreError toStoreError(const fs::path& path, const SQLite::Exception& e) {
    const int code = e.getErrorCode() & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return StoreError(StoreError::Kind::Busy,
                          fmt::format("the save {} is held by another program ({})", path.string(), e.what()));
    if (code == SQLITE_READONLY || code == SQLITE_PERM || code == SQLITE_AUTH)
        return StoreError(StoreError::Kind::ReadOnly,
                          fmt::format("the save {} cannot be written ({})", path.string(), e.what()));
    return StoreError(StoreError::Kind::CannotOpen,
                      fmt::format("the save {} cannot be opened ({})", path.string(), e.what()));
}

std::unique_ptr<SettingsStore>& globalStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}  // namespace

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
        SQLite::Database db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, kBusyTimeoutMs);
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
        // SQLite quietly opens a write-protected file for reading only; every set would fail.
        if (sqlite3_db_readonly(db.getHandle(), "main") == 1)
            throw SQLite::Exception("the file is open for reading only", SQLITE_READONLY);
        // And a write must be possible now: another program may hold the file.
        db.exec("BEGIN IMMEDIATE");
        db.exec("COMMIT");
        return db;
    }

    // Runs the select for key; true when a row exists.
    bool find(const std::string& key) {
        select.reset();
        select.bind(1, key);
        return select.executeStep();
    }
};

std::string SettingsStore::Value::describe() const {
    switch (type) {
        case Type::Int: return std::to_string(intValue);
        case Type::Real: return fmt::format("{}", realValue);
        case Type::Text: return bytes;
        case Type::Blob: return fmt::format("a blob of {} bytes", bytes.size());
    }
    return {};
}

SettingsStore::SettingsStore(const fs::path& path) : path_(path) {
    try {
        if (path.has_parent_path()) Files::makeDirs(path.parent_path());
    } catch (const FileError& e) {
        throw StoreError(StoreError::Kind::ReadOnly, e.what());
    }
    std::error_code ec;
    std::string why;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) {
        why = "it is a folder";
    } else if (fs::exists(status) && !fs::is_regular_file(status)) {
        // A FIFO or a device: opening it as a database would wait or fail for ever.
        why = "it is not a regular file";
    } else {
        try {
            impl_ = std::make_unique<Impl>(path);
            return;
        } catch (const SQLite::Exception& e) {
            if (!isBrokenFile(e.getErrorCode())) throw toStoreError(path, e);
            why = e.what();
        }
    }
    // Set the file aside with its journal, so that nothing of it is lost.
    try {
        brokenCopy_ = Files::keepAside(path);
    } catch (const FileError& e) {
        throw StoreError(StoreError::Kind::ReadOnly,
                         fmt::format("the save {} is unreadable ({}) and cannot be moved aside: {}", path.string(),
                                     why, e.what()));
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = path.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, brokenCopy_.string() + suffix, ec);
    }
    logError("settings store {} is unreadable ({}); moved it to {} and started a fresh store", path.string(), why,
             brokenCopy_.string());
    try {
        impl_ = std::make_unique<Impl>(path);
    } catch (const SQLite::Exception& e) {
        throw toStoreError(path, e);
    }
}

SettingsStore::~SettingsStore() = default;

SettingsStore& SettingsStore::instance() {
    auto& store = globalStore();
    if (!store) {
        fs::path dir;
        try {
            dir = Files::dataDir();
        } catch (const FileError& e) {
            throw StoreError(StoreError::Kind::ReadOnly, e.what());
        }
        store = std::make_unique<SettingsStore>(dir / kFileName);
    }
    return *store;
}

SettingsStore* SettingsStore::openInstance() { return globalStore().get(); }

void SettingsStore::closeInstance() { globalStore().reset(); }

namespace {
const Singletons::Registration kStoreReset{Singletons::Stage::Store, "SettingsStore", [] { SettingsStore::closeInstance(); }};
}  // namespace

template <typename F>
void SettingsStore::write(const char* what, const std::string& key, F&& f) {
    try {
        f();
        Files::persistData();
    } catch (const SQLite::Exception& e) {
        ++writeFailures_;
        logError("the save {} refused to {} \"{}\": {}", path_.string(), what, key, e.what());
    }
}

std::optional<int> SettingsStore::findInt(const std::string& key) const {
    if (!impl_->find(key) || impl_->select.isColumnNull(0)) return std::nullopt;
    return static_cast<int>(impl_->select.getColumn(0).getInt64());
}

std::optional<std::string> SettingsStore::findString(const std::string& key) const {
    if (!impl_->find(key) || impl_->select.isColumnNull(1)) return std::nullopt;
    return impl_->select.getColumn(1).getString();
}

std::optional<SettingsStore::Value> SettingsStore::findValue(const std::string& key) const {
    if (!impl_->find(key)) return std::nullopt;
    for (int column : {0, 1}) {
        const SQLite::Column c = impl_->select.getColumn(column);
        if (c.isNull()) continue;
        Value v;
        if (c.isInteger()) {
            v.type = Value::Type::Int;
            v.intValue = c.getInt64();
        } else if (c.isFloat()) {
            v.type = Value::Type::Real;
            v.realValue = c.getDouble();
        } else if (c.isText()) {
            v.type = Value::Type::Text;
            v.bytes = c.getString();
        } else {
            v.type = Value::Type::Blob;
            v.bytes.assign(static_cast<const char*>(c.getBlob()), static_cast<std::size_t>(c.getBytes()));
        }
        return v;
    }
    return std::nullopt;
}

void SettingsStore::copyKey(const std::string& from, const std::string& to) {
    write("copy", from, [&] {
        SQLite::Statement st(impl_->db,
                             "INSERT OR REPLACE INTO settings(key, ivalue, svalue) "
                             "SELECT ?, ivalue, svalue FROM settings WHERE key = ?");
        st.bind(1, to);
        st.bind(2, from);
        st.exec();
    });
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    return findInt(key).value_or(defaultValue);
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    return findString(key).value_or(defaultValue);
}

void SettingsStore::setInt(const std::string& key, int value) {
    write("store", key, [&] {
        auto& st = impl_->upsertInt;
        st.reset();
        st.bind(1, key);
        st.bind(2, value);
        st.exec();
    });
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    write("store", key, [&] {
        auto& st = impl_->upsertString;
        st.reset();
        st.bind(1, key);
        st.bind(2, value);
        st.exec();
    });
}

bool SettingsStore::hasKey(const std::string& key) const { return impl_->find(key); }

void SettingsStore::deleteKey(const std::string& key) {
    write("delete", key, [&] {
        auto& st = impl_->remove;
        st.reset();
        st.bind(1, key);
        st.exec();
    });
}

void SettingsStore::deleteAll() {
    write("delete", "every key", [&] { impl_->db.exec("DELETE FROM settings"); });
}

void SettingsStore::save() {
    write("fold its journal for", "every key", [&] { impl_->db.exec("PRAGMA wal_checkpoint(PASSIVE)"); });
}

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
