/*
 * Keeps int and string settings by key in one SQLite table and holds on to writes the file
 * refuses. Every change becomes a Write that goes through submit(), attempt() and apply(); a
 * refused one joins pending_, which the retry functions empty from the front. Reads by key ask
 * waiting() what the queue makes of the key and turn to the file only when no queued write decides
 * it, so callers see their own changes at once. The constructor either yields a usable database,
 * if need be after moving a broken file aside, or throws StoreError. The queue lives only in
 * memory, so flushPending() belongs before the store is closed.
 */
#include "platform/store/SettingsStore.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <fmt/format.h>

#include <algorithm>
#include <thread>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/log/Singletons.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// The file is something else than this store: set it aside and start afresh. Anything else
// (busy, locked, read-only, no room, no rights) says nothing about the file's content.
bool isBrokenFile(int code) {
    // SQLite's extended codes carry the primary code in their low byte, so the mask folds each
    // variant into its family: 267, a special case of SQLITE_CORRUPT, gives 267 & 0xff = 11, which
    // is SQLITE_CORRUPT itself.
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // a database, but not with this store's table
        case SQLITE_MISMATCH:
        case SQLITE_CONSTRAINT:
            return true;
        default:
            return false;
    }
}

// Sorts an open failure into the kinds a caller can react to: wait for the other program, mend the
// rights, or give up. The constructor calls it for a first open that failed without a broken file,
// and for any failure of the second open.
StoreError toStoreError(const fs::path& path, const SQLite::Exception& e) {
    const int code = e.getErrorCode() & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return StoreError(StoreError::Kind::Busy, fmt::format("the save {} is held by another program ({})",
                                                              path.string(), e.what()));
    if (code == SQLITE_READONLY || code == SQLITE_PERM || code == SQLITE_AUTH)
        return StoreError(StoreError::Kind::ReadOnly,
                          fmt::format("the save {} cannot be written ({})", path.string(), e.what()));
    // Everything left over lands here, including a broken-file code from the second open, because
    // the constructor moves a file aside only once.
    return StoreError(StoreError::Kind::CannotOpen,
                      fmt::format("the save {} cannot be opened ({})", path.string(), e.what()));
}

// A function-local static is built on the first call, so code running during static initialisation
// of another unit can already use it.
std::unique_ptr<SettingsStore>& globalStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}  // namespace

// The order of the two members matters: select is prepared on db, so db has to be constructed
// first, and destruction in reverse order finalises the statement before the connection goes.
struct SettingsStore::Impl {
    SQLite::Database db;
    // One statement serves all reads by key. A new find() ends the previous read, so a caller has
    // to copy its columns out before anything else looks up a key.
    SQLite::Statement select;

    // Preparing the select also checks the columns: a foreign database whose settings table lacks
    // ivalue or svalue passes open(), then fails here with SQLITE_ERROR, which counts as a broken
    // file.
    explicit Impl(const fs::path& path)
        : db(open(path)), select(db, "SELECT ivalue, svalue FROM settings WHERE key = ?") {
        // open() ran with the long wait of kBusyTimeoutMs (2000 ms). From here on the connection
        // serves frames, so the wait drops to kWriteWaitMs (100 ms).
        sqlite3_busy_timeout(db.getHandle(), kWriteWaitMs);
    }

    // Opens the connection and proves step by step that it can be read and written. Any step that
    // fails throws, and the constructor decides from the code whether the file is broken or merely
    // unavailable.
    static SQLite::Database open(const fs::path& path) {
        SQLite::Database db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, kBusyTimeoutMs);
#ifdef __EMSCRIPTEN__
        // The browser's file system has no shared memory for a write-ahead log: a rollback
        // journal, and the whole file is copied to the page's storage after each write.
        db.exec("PRAGMA journal_mode=DELETE");
#else
        db.exec("PRAGMA journal_mode=WAL");
#endif
        // With a write-ahead log, NORMAL syncs at checkpoints and not at each commit, which keeps
        // the many small commits cheap.
        db.exec("PRAGMA synchronous=NORMAL");
        // The CHECK lets a row fill exactly one of the two value columns: (5, NULL) gives 0 <> 1
        // and passes, while (5, 'x') gives 0 <> 0 and (NULL, NULL) gives 1 <> 1, so both are
        // refused. The filled column thereby tells the type of the setting.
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
        // BEGIN IMMEDIATE has already taken the write lock, which was the whole test; the empty
        // commit only gives it back.
        db.exec("COMMIT");
        return db;
    }

    // Ends a read at the end of its scope. A select left stepped keeps the connection's read
    // snapshot: once another program has written to the file, every write of ours would then
    // be refused as out of date.
    struct ReadScope {
        SQLite::Statement& st;
        // tryReset() returns an error code where reset() would throw, and a throw out of a
        // destructor would end the program.
        ~ReadScope() { st.tryReset(); }
    };

    // Runs the select for key; true when a row exists.
    bool find(const std::string& key) {
        // SQLite refuses to bind to a statement that is still stepped. The reset can also repeat
        // the error of an earlier failed step, which is of no interest here, hence the variant
        // that does not throw.
        select.tryReset();
        select.bind(1, key);
        return select.executeStep();
    }
};

std::string SettingsStore::Value::describe() const {
    switch (type) {
        case Type::Int:
            return std::to_string(intValue);
        case Type::Real:
            return fmt::format("{}", realValue);
        case Type::Text:
            return clipped(bytes);
        case Type::Blob:
            return fmt::format("a blob of {} bytes", bytes.size());
    }
    // Reached only if type holds none of the four enumerators.
    return {};
}

// Tries the file as it is first. If it is a folder, a special file or broken, it is moved aside
// and a second, final open makes a new one. On each failure path the constructor throws, so a
// constructed store has a non-null impl_, which the other methods rely on.
SettingsStore::SettingsStore(const fs::path& path) : path_(path) {
    try {
        if (path.has_parent_path()) Files::makeDirs(path.parent_path());
    } catch (const FileError& e) {
        throw StoreError(StoreError::Kind::ReadOnly, e.what());
    }
    std::error_code ec;
    std::string why;
    // The overload with ec does not throw. A missing file is neither a folder nor an existing
    // other thing, so it falls through to the open below, which creates it.
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) {
        why = "it is a folder";
    } else if (fs::exists(status) && !fs::is_regular_file(status)) {
        // A FIFO or a device: opening it as a database would wait or fail for ever.
        why = "it is not a regular file";
    } else {
        try {
            // If Impl throws, its connection is already closed when the handler runs, so this
            // process no longer holds the file that is about to be moved.
            impl_ = std::make_unique<Impl>(path);
            return;
        } catch (const SQLite::Exception& e) {
            // Only a broken file goes on to be moved. A busy or write-protected one may hold good
            // settings and stays where it is.
            if (!isBrokenFile(e.getErrorCode())) throw toStoreError(path, e);
            why = e.what();
        }
    }
    // Set the file aside with its journal, so that nothing of it is lost.
    try {
        brokenCopy_ = Files::keepAside(path);
    } catch (const FileError& e) {
        throw StoreError(StoreError::Kind::ReadOnly,
                         fmt::format("the save {} is unreadable ({}) and cannot be moved aside: {}",
                                     path.string(), why, e.what()));
    }
    // SQLite finds these side files by the database's name. Left behind, they would sit beside the
    // fresh store under its own name; renamed to match the copy, they remain usable with it.
    // Errors go to ec and do not stop the open.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = path.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, brokenCopy_.string() + suffix, ec);
    }
    logError("settings store {} is unreadable ({}); moved it to {} and started a fresh store", path.string(),
             why, brokenCopy_.string());
    try {
        impl_ = std::make_unique<Impl>(path);
    } catch (const SQLite::Exception& e) {
        throw toStoreError(path, e);
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
SettingsStore::~SettingsStore() = default;

// If finding the folder or opening the store throws, the global pointer stays null and the next
// call tries again from the start. The reference is valid until closeInstance().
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

SettingsStore* SettingsStore::openInstance() {
    return globalStore().get();
}

// Destroys the store together with any writes still in pending_, and leaves references handed out
// by instance() dangling.
void SettingsStore::closeInstance() {
    globalStore().reset();
}

namespace {
// Lets the Singletons mechanism close the store in its Store stage without knowing this class.
const Singletons::Registration kStoreReset{Singletons::Stage::Store, "SettingsStore",
                                           [] { SettingsStore::closeInstance(); }};
}  // namespace

// Carries out one write and throws when SQLite or the copy step refuses it; attempt() turns that
// into a result.
void SettingsStore::apply(const Write& w) {
    // A statement of its own for each write: a kept one that a lock refused could later write
    // from what the file held before (seen with a refused upsert, then a delete of every key).
    switch (w.kind) {
        // Clearing svalue is what allows a key to change type: setting 5 over a row (NULL, 'x')
        // must give (5, NULL), since (5, 'x') would break the table's CHECK.
        case Write::Kind::SetInt: {
            SQLite::Statement st(impl_->db,
                                 "INSERT INTO settings(key, ivalue, svalue) VALUES(?, ?, NULL) "
                                 "ON CONFLICT(key) DO UPDATE SET ivalue = excluded.ivalue, svalue = NULL");
            st.bind(1, w.key);
            st.bind(2, w.intValue);
            st.exec();
            break;
        }
        case Write::Kind::SetString: {
            SQLite::Statement st(impl_->db,
                                 "INSERT INTO settings(key, ivalue, svalue) VALUES(?, NULL, ?) "
                                 "ON CONFLICT(key) DO UPDATE SET ivalue = NULL, svalue = excluded.svalue");
            st.bind(1, w.key);
            st.bind(2, w.text);
            st.exec();
            break;
        }
        case Write::Kind::Delete: {
            SQLite::Statement st(impl_->db, "DELETE FROM settings WHERE key = ?");
            st.bind(1, w.key);
            st.exec();
            break;
        }
        case Write::Kind::DeleteAll:
            impl_->db.exec("DELETE FROM settings");
            break;
        // The copy happens inside SQL so that a value keeps its stored type; a real or a blob
        // could not pass through setInt() or setString(). REPLACE removes the row already under
        // the target key, which would otherwise clash with the primary key.
        case Write::Kind::Copy: {
            SQLite::Statement st(impl_->db,
                                 "INSERT OR REPLACE INTO settings(key, ivalue, svalue) "
                                 "SELECT ?, ivalue, svalue FROM settings WHERE key = ?");
            st.bind(1, w.to);
            st.bind(2, w.key);
            st.exec();
            break;
        }
        case Write::Kind::CopyOut:
            break;  // only the copy step below
    }
    // Runs after the SQL has committed. If it throws, attempt() reports the whole write as refused
    // and its SQL is run again later, which does no harm because repeating any of these statements
    // at once gives the same rows.
    Files::persistData();
}

// Turns the exceptions of apply() into true or false, with an empty why standing for success. The
// wait applies to this try only and is set back afterwards, so later reads have the usual
// kWriteWaitMs again.
bool SettingsStore::attempt(const Write& w, int waitMs, bool first) {
    sqlite3_busy_timeout(impl_->db.getHandle(), waitMs);
    std::string why;
    try {
        apply(w);
    } catch (const SQLite::Exception& e) {
        why = e.what();
    } catch (const FileError& e) {
        why = e.what();
    }
    sqlite3_busy_timeout(impl_->db.getHandle(), kWriteWaitMs);
    if (why.empty()) return true;
    // Counts tries, not distinct writes: one write refused at first and again in three retries
    // adds 4.
    ++writeFailures_;
    lastWriteError_ = why;
    if (first) {
        const char* what = w.kind == Write::Kind::SetInt || w.kind == Write::Kind::SetString ? "store"
                           : w.kind == Write::Kind::Copy                                     ? "copy"
                           : w.kind == Write::Kind::CopyOut                                  ? "copy out"
                                                                                             : "delete";
        logError("the save {} refused to {} \"{}\": {}; kept in memory and tried again until written",
                 path_.string(), what, w.kind == Write::Kind::DeleteAll ? std::string("every key") : w.key,
                 why);
    }
    return false;
}

// Keeps the file's order equal to the order of the calls. With an empty queue the write goes
// straight to the file; otherwise it must line up, because writing it first would let an older
// waiting write overwrite it later.
void SettingsStore::submit(Write w) {
    if (pending_.empty()) {
        if (attempt(w, kWriteWaitMs, true)) return;
        pending_.push_back(std::move(w));
        nextRetry_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRetryIntervalMs);
        return;
    }
    // Behind the waiting ones. A waiting write of the same key is overtaken by this one (unless
    // a waiting copy still reads it); deleting every key overtakes them all.
    const bool replacesKey =
        w.kind == Write::Kind::SetInt || w.kind == Write::Kind::SetString || w.kind == Write::Kind::Delete;
    if (w.kind == Write::Kind::DeleteAll) {
        // A dropped CopyOut is no loss either, since apply() runs the copy step after the delete.
        pending_.clear();
    } else if (replacesKey) {
        // Walks from newest to oldest, so erasing an entry does not shift those still to be
        // visited. Take the queue a=1, copy a to b, a=2 and a new a=3: a=2 is erased, then the
        // copy stops the walk, because b must still receive 1. The queue becomes a=1, copy a to b,
        // a=3.
        for (std::size_t i = pending_.size(); i-- > 0;) {
            const Write& old = pending_[i];
            if (old.kind == Write::Kind::Copy && old.key == w.key) break;
            const bool sameKey = (old.kind == Write::Kind::SetInt || old.kind == Write::Kind::SetString ||
                                  old.kind == Write::Kind::Delete) &&
                                 old.key == w.key;
            if (sameKey) pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    const bool wasEmpty = pending_.empty();
    pending_.push_back(std::move(w));
    if (wasEmpty) {
        // Everything it waited behind is overtaken: try it as a write of its own.
        if (attempt(pending_.front(), kWriteWaitMs, true)) pending_.clear();
        return;
    }
    // Others are still ahead, so the whole queue is tried from the front. This happens without a
    // lock wait, and the new write gets no error line of its own if it is refused.
    retryPending();
}

// Writes the longest prefix the file accepts and keeps the rest: with three waiting and the second
// refused, one is erased and two stay. Going on past a refused write would break the order. The
// next due time moves on whatever the outcome.
bool SettingsStore::retryPending() {
    std::size_t written = 0;
    while (written < pending_.size() && attempt(pending_[written], 0, false)) ++written;
    if (written > 0) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(written));
        if (pending_.empty()) logInfo("the save {} took every write that waited", path_.string());
    }
    nextRetry_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRetryIntervalMs);
    return pending_.empty();
}

// A false result can also mean that the interval has not passed and nothing was tried.
bool SettingsStore::retryPendingIfDue() {
    if (pending_.empty()) return true;
    if (std::chrono::steady_clock::now() < nextRetry_) return false;
    return retryPending();
}

// The deadline is checked only after a failed try, so even a zero timeout gets one. With 1000 ms
// and no callback the tries fall at about 0, 250, 500, 750 and 1000 ms. A callback replaces the
// sleep, so it has to do its own pacing or the loop spins.
bool SettingsStore::flushPending(std::chrono::milliseconds timeout,
                                 const std::function<void()>& betweenTries) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!retryPending()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        if (betweenTries)
            betweenTries();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(kRetryIntervalMs));
    }
    return true;
}

// The copy step takes the whole file, so a single waiting CopyOut covers any number of refused
// copies; further ones are only counted.
void SettingsStore::copyRefused(const std::string& why) {
    ++writeFailures_;
    lastWriteError_ = why;
    const bool waits = std::any_of(pending_.begin(), pending_.end(),
                                   [](const Write& w) { return w.kind == Write::Kind::CopyOut; });
    if (waits) return;
    logError("the save {} could not be copied out: {}; tried again until copied", path_.string(), why);
    Write w;
    w.kind = Write::Kind::CopyOut;
    // A label for the log and for pendingKeys(). It is never compared with a setting's key, as the
    // key searches check the kind first.
    w.key = "copy";
    // When writes already wait, their due time stands and is not pushed back by this entry.
    if (pending_.empty())
        nextRetry_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRetryIntervalMs);
    pending_.push_back(std::move(w));
}

std::vector<std::string> SettingsStore::pendingKeys() const {
    std::vector<std::string> keys;
    for (const Write& w : pending_) {
        // A copy is listed under its target, the key whose value changes. The queue a=1, copy a to
        // b, a=3 therefore gives "a", "b".
        const std::string k = w.kind == Write::Kind::DeleteAll ? "*"
                              : w.kind == Write::Kind::Copy    ? w.to
                                                               : w.key;
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    }
    return keys;
}

// The two optionals answer different questions. An empty outer one means the queue does not decide
// this key and the file must be asked; a filled outer one with an empty inner one means the key is
// deleted, and the file's old row must not be used.
std::optional<std::optional<SettingsStore::Value>> SettingsStore::waiting(const std::string& key,
                                                                          std::size_t end) const {
    // The newest write wins, so the search runs backwards and stops at the first one that settles
    // the key.
    for (std::size_t i = end; i-- > 0;) {
        const Write& w = pending_[i];
        switch (w.kind) {
            case Write::Kind::SetInt:
                if (w.key == key) {
                    Value v;
                    v.type = Value::Type::Int;
                    v.intValue = w.intValue;
                    return std::optional<Value>(v);
                }
                break;
            case Write::Kind::SetString:
                if (w.key == key) {
                    Value v;
                    v.type = Value::Type::Text;
                    v.bytes = w.text;
                    return std::optional<Value>(v);
                }
                break;
            case Write::Kind::Delete:
                if (w.key == key) return std::optional<Value>();
                break;
            case Write::Kind::DeleteAll:
                return std::optional<Value>();
            case Write::Kind::Copy:
                if (w.to == key) {
                    // The copy will see only what is queued before it, so its source is looked up
                    // with end = i. For a=1, copy a to b, a=3, asking for b finds the copy at 1
                    // and searches only position 0, giving 1 and not 3. The end shrinks with each
                    // call, so chains of copies come to an end.
                    if (auto from = waiting(w.key, i)) return from;
                    return onDisk(w.key);
                }
                break;
            case Write::Kind::CopyOut:
                break;
        }
    }
    return std::nullopt;
}

std::optional<int> SettingsStore::findInt(const std::string& key) const {
    if (!pending_.empty()) {
        if (const auto w = waiting(key, pending_.size())) {
            // A waiting delete or a value of the other type settles the answer as absent; an older
            // int still in the file must not show through.
            if (!*w || (*w)->type != Value::Type::Int) return std::nullopt;
            return static_cast<int>((*w)->intValue);
        }
    }
    // Declared before the lookup so that the select is reset on every way out, a throw included.
    // The return value is read from the column before the reset runs.
    const Impl::ReadScope scope{impl_->select};
    if (!impl_->find(key) || impl_->select.isColumnNull(0)) return std::nullopt;
    return static_cast<int>(impl_->select.getColumn(0).getInt64());
}

std::optional<std::string> SettingsStore::findString(const std::string& key) const {
    if (!pending_.empty()) {
        if (const auto w = waiting(key, pending_.size())) {
            if (!*w || (*w)->type != Value::Type::Text) return std::nullopt;
            return (*w)->bytes;
        }
    }
    const Impl::ReadScope scope{impl_->select};
    if (!impl_->find(key) || impl_->select.isColumnNull(1)) return std::nullopt;
    return impl_->select.getColumn(1).getString();
}

std::optional<SettingsStore::Value> SettingsStore::findValue(const std::string& key) const {
    if (!pending_.empty())
        if (auto w = waiting(key, pending_.size())) return *w;
    return onDisk(key);
}

std::optional<SettingsStore::Value> SettingsStore::onDisk(const std::string& key) const {
    const Impl::ReadScope scope{impl_->select};
    if (!impl_->find(key)) return std::nullopt;
    // The type is taken from the value and not from the column, since SQLite columns only prefer a
    // type: a real can sit in ivalue and a blob in svalue.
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

// The value is not read here. The write carries only the two keys, and the SQL picks up the source
// when its turn comes, after every write queued before it.
void SettingsStore::copyKey(const std::string& from, const std::string& to) {
    Write w;
    w.kind = Write::Kind::Copy;
    w.key = from;
    w.to = to;
    submit(std::move(w));
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    return findInt(key).value_or(defaultValue);
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    return findString(key).value_or(defaultValue);
}

// Nothing is compared with the stored value, so setting the same number again is another commit. A
// refusal by the file does not reach the caller as an exception; it shows in pendingWrites() and
// lastWriteError().
void SettingsStore::setInt(const std::string& key, int value) {
    Write w;
    w.kind = Write::Kind::SetInt;
    w.key = key;
    w.intValue = value;
    submit(std::move(w));
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    Write w;
    w.kind = Write::Kind::SetString;
    w.key = key;
    w.text = value;
    submit(std::move(w));
}

// Looks at presence alone: a key holding text gives true here while findInt() finds nothing.
bool SettingsStore::hasKey(const std::string& key) const {
    if (!pending_.empty())
        if (const auto w = waiting(key, pending_.size())) return w->has_value();
    const Impl::ReadScope scope{impl_->select};
    return impl_->find(key);
}

void SettingsStore::deleteKey(const std::string& key) {
    Write w;
    w.kind = Write::Kind::Delete;
    w.key = key;
    submit(std::move(w));
}

void SettingsStore::deleteAll() {
    Write w;
    w.kind = Write::Kind::DeleteAll;
    submit(std::move(w));
}

void SettingsStore::save() {
    // Folding the journal changes no value: a refusal is logged, and nothing waits for it.
    try {
        // PASSIVE folds what it can without waiting for other readers or writers, so another
        // program using the file does not hold up the caller.
        impl_->db.exec("PRAGMA wal_checkpoint(PASSIVE)");
        Files::persistData();
    } catch (const SQLite::Exception& e) {
        logError("the save {} refused to fold its journal: {}", path_.string(), e.what());
    }
}

std::vector<SettingsStore::Entry> SettingsStore::entries() const {
    std::vector<Entry> out;
    // A statement of its own, so walking all rows leaves the shared select untouched; it is
    // finalised when the function ends.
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
