/*
 * Tests the key and value store against a real SQLite file in a directory made for each test. The
 * store is driven through its public calls, while a second connection reads what the file holds or
 * locks it the way another program would. Much of it is about failure: an unreadable file, a
 * process killed while writing, and writes refused by a lock, which wait in memory in order and
 * are tried again. The values a caller reads and the rows on disk are checked separately, because
 * they differ while writes wait.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <SQLiteCpp/SQLiteCpp.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run side by side out of each other's
        // files.
        dir_ = fs::temp_directory_path() / ("store-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a directory left by an earlier run may still be there.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path db() const { return dir_ / SettingsStore::kFileName; }
    // What the file holds, read by a connection of its own: "i:N" or "s:TEXT" per key.
    std::map<std::string, std::string> onDisk() const {
        std::map<std::string, std::string> out;
        // Opened read-only, so that looking cannot create or change the file. A missing file
        // throws.
        SQLite::Database d(db().string(), SQLite::OPEN_READONLY);
        SQLite::Statement q(d, "SELECT key, ivalue, svalue FROM settings");
        while (q.executeStep())
            out[q.getColumn(0).getString()] = q.getColumn(1).isNull()
                                                  ? "s:" + q.getColumn(2).getString()
                                                  : "i:" + std::to_string(q.getColumn(1).getInt64());
        return out;
    }
    fs::path dir_;
};

// Another program holding the file with a write lock, until released.
struct WriteLock {
    SQLite::Database db;
    explicit WriteLock(const fs::path& path) : db(path.string(), SQLite::OPEN_READWRITE) {
        // Takes the write lock at once rather than at the first write. The file must already
        // exist, because the connection was opened without the flag that creates one.
        db.exec("BEGIN EXCLUSIVE");
    }
    // Call this once: a second COMMIT finds no open transaction and throws. A lock that is never
    // released ends when its connection closes.
    void release() { db.exec("COMMIT"); }
};

TEST_F(SettingsStoreTest, ValuesSurviveAReopen) {
    {
        // The inner scope closes this store before the next one opens, so the values read below
        // come from the file.
        SettingsStore s(db());
        s.setInt("CoinCount", 120);
        s.setString("RoleInfo", "1,3;2,1");
        s.setInt("CoinCount", 150);  // overwrite
    }
    SettingsStore s(db());
    EXPECT_EQ(s.getInt("CoinCount", -1), 150);
    EXPECT_EQ(s.getString("RoleInfo"), "1,3;2,1");
    EXPECT_TRUE(s.hasKey("RoleInfo"));
    EXPECT_EQ(s.getInt("Missing", 7), 7);
    EXPECT_EQ(s.getString("Missing", "none"), "none");
}

TEST_F(SettingsStoreTest, AKeyWrittenAsOneTypeReadsAsAbsentAsTheOther) {
    SettingsStore s(db());
    s.setInt("GameLv", 3);
    EXPECT_EQ(s.getString("GameLv", "absent"), "absent");
    // Setting another type replaces the row instead of adding one beside it, so a single entry
    // with no integer is left.
    s.setString("GameLv", "three");
    EXPECT_EQ(s.getInt("GameLv", -5), -5) << "the later set replaces the type";
    EXPECT_EQ(s.getString("GameLv"), "three");
    ASSERT_EQ(s.entries().size(), 1u);
    EXPECT_FALSE(s.entries()[0].intValue.has_value()) << "exactly one value per row";
}

TEST_F(SettingsStoreTest, DeleteOneAndDeleteAll) {
    SettingsStore s(db());
    s.setInt("a", 1);
    s.setInt("b", 2);
    s.deleteKey("a");
    EXPECT_FALSE(s.hasKey("a"));
    EXPECT_TRUE(s.hasKey("b"));
    s.deleteAll();
    EXPECT_FALSE(s.hasKey("b"));
    s.save();
    EXPECT_TRUE(s.entries().empty());
}

TEST_F(SettingsStoreTest, KeysAreDataNeverSql) {
    SettingsStore s(db());
    // Pasted into a statement, this text would close the string and drop the table. It has to come
    // back as an ordinary key, with the table still taking writes after it.
    const std::string nasty = "x'); DROP TABLE settings; --";
    s.setString(nasty, "v");
    s.setInt("other", 1);
    EXPECT_EQ(s.getString(nasty), "v");
    EXPECT_EQ(s.getInt("other"), 1);
}

TEST_F(SettingsStoreTest, AnUnreadableFileIsKeptAsBrokenAndAFreshStoreIsUsed) {
    {
        std::ofstream junk(db(), std::ios::binary);
        junk << "this is not a database, it is a saved game someone wants back";
    }
    SettingsStore s(db());
    // The suffix is added to the whole file name, so the copy lies beside the fresh file.
    EXPECT_EQ(s.brokenCopy(), fs::path(db().string() + ".broken"));
    ASSERT_TRUE(fs::exists(s.brokenCopy())) << "the broken file is never deleted";
    std::ifstream kept(s.brokenCopy());
    std::string text((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_NE(text.find("saved game"), std::string::npos);
    s.setInt("k", 1);
    EXPECT_EQ(s.getInt("k"), 1);
}

// A child process writes a burst of sets and acknowledges each one through a pipe; the
// parent kills it with SIGKILL mid-burst. Every acknowledged set must be in the file.
TEST_F(SettingsStoreTest, ASigkillLosesNoAcknowledgedSet) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        // Opened after the fork, since an SQLite connection must not be carried into a child
        // process.
        SettingsStore s(db());
        for (int i = 0;; ++i) {
            s.setInt("k" + std::to_string(i), i);
            s.setString("s" + std::to_string(i), std::string(64, static_cast<char>('a' + i % 26)));
            // Number i is sent only after both of its sets have returned, so receiving it vouches
            // for the two. If the pipe fails, _exit leaves without running the test framework's
            // code in the child's copy of the process.
            if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(1);
        }
    }
    ::close(fds[1]);
    // The highest number received so far; -1 means none.
    int acked = -1, got;
    while (acked < 300 && ::read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) acked = got;
    ::kill(child, SIGKILL);
    // Acks already in the pipe were sent after their sets committed; count them too.
    while (::read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) acked = got;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child must have died by the signal. Leaving by itself, for example after a failed write
    // to the pipe, would mean that no burst was interrupted.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(acked, 300);

    SettingsStore s(db());
    // Runs up to and including the last acknowledged number. Sets after it may or may not have
    // reached the file, so they are not checked.
    for (int i = 0; i <= acked; ++i) {
        ASSERT_EQ(s.getInt("k" + std::to_string(i), -1), i) << "set " << i << " of " << acked << " was lost";
        ASSERT_EQ(s.getString("s" + std::to_string(i)).size(), 64u);
    }
    // The file opened as it was and was not put aside as broken.
    EXPECT_TRUE(s.brokenCopy().empty());
}

// Writes made while another program holds the file: each is refused at once (the frame goes on),
// waits in memory, reads answer with it, and the file gets them in order once released.
TEST_F(SettingsStoreTest, WritesRefusedByALockWaitAreReadBackAndLandInOrderOnceReleased) {
    using Store = SettingsStore;
    struct Case {
        const char* name;
        std::function<void(Store&)> whileLocked;
        std::size_t waiting;                                      // writes left waiting
        std::map<std::string, std::optional<std::string>> reads;  // key -> "i:N" / "s:T", none: absent
        std::map<std::string, std::string> fileAfter;             // what the file holds once released
    };
    // Tries both types, as a key answers to one of them only. When neither answers, hasKey must
    // also say that the key is absent.
    auto read = [](Store& s, const std::string& key) -> std::optional<std::string> {
        if (const auto i = s.findInt(key)) return "i:" + std::to_string(*i);
        if (const auto t = s.findString(key)) return "s:" + *t;
        EXPECT_FALSE(s.hasKey(key)) << key;
        return std::nullopt;
    };
    const Case cases[] = {
        {"OneCoinCount",
         [](Store& s) { s.setInt("CoinCount", 75); },
         1,
         {{"CoinCount", "i:75"}},
         {{"CoinCount", "i:75"}, {"GameLv", "i:1"}, {"RoleInfo", "s:1,1"}}},
        {"TheSameKeyTwiceWaitsOnce",
         [](Store& s) {
             s.setInt("CoinCount", 75);
             // Replaces the waiting set of the same key instead of queuing behind it, so one write
             // is left.
             s.setInt("CoinCount", 90);
         },
         1,
         {{"CoinCount", "i:90"}},
         {{"CoinCount", "i:90"}, {"GameLv", "i:1"}, {"RoleInfo", "s:1,1"}}},
        {"SeveralKeysAndTypes",
         [](Store& s) {
             s.setInt("CoinCount", 75);
             s.setInt("GameLv", 2);
             s.setString("RoleInfo", "1,2");
             // Replaces the waiting integer with a text: four sets leave three writes.
             s.setString("GameLv", "two");
         },
         3,
         {{"CoinCount", "i:75"}, {"GameLv", "s:two"}, {"RoleInfo", "s:1,2"}},
         {{"CoinCount", "i:75"}, {"GameLv", "s:two"}, {"RoleInfo", "s:1,2"}}},
        {"DeleteThenSet",
         [](Store& s) {
             s.deleteKey("GameLv");
             s.deleteKey("RoleInfo");
             // Takes the place of the delete waiting for the same key, so only this set and the
             // delete of RoleInfo are left.
             s.setInt("GameLv", 4);
         },
         2,
         {{"GameLv", "i:4"}, {"RoleInfo", std::nullopt}, {"CoinCount", "i:10"}},
         {{"CoinCount", "i:10"}, {"GameLv", "i:4"}}},
        {"CopyReadsTheValueOfItsTime",
         [](Store& s) {
             s.setString("RoleInfo", "x");
             s.copyKey("RoleInfo", "RoleInfo.broken");
             // The copy stands between the two sets of RoleInfo, so this one cannot replace the
             // first. All three wait, and the copy picks up x.
             s.setString("RoleInfo", "1,1");
         },
         3,
         {{"RoleInfo", "s:1,1"}, {"RoleInfo.broken", "s:x"}},
         {{"CoinCount", "i:10"}, {"GameLv", "i:1"}, {"RoleInfo", "s:1,1"}, {"RoleInfo.broken", "s:x"}}},
        {"DeleteAllOvertakesEverything",
         [](Store& s) {
             s.setInt("CoinCount", 75);
             s.deleteAll();
             // The delete of everything drops the set waiting before it; the delete itself and
             // this later set make two.
             s.setInt("GameLv", 1);
         },
         2,
         {{"CoinCount", std::nullopt}, {"GameLv", "i:1"}, {"RoleInfo", std::nullopt}},
         {{"GameLv", "i:1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new file holding just the three values set below, because the
        // case before has changed its own.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SettingsStore s(db());
        s.setInt("CoinCount", 10);
        s.setInt("GameLv", 1);
        s.setString("RoleInfo", "1,1");
        const auto before = onDisk();
        WriteLock lock(db());
        c.whileLocked(s);
        EXPECT_EQ(s.pendingWrites(), c.waiting);
        EXPECT_NE(s.lastWriteError().find("locked"), std::string::npos) << s.lastWriteError();
        for (const auto& [key, value] : c.reads) EXPECT_EQ(read(s, key), value) << key;
        EXPECT_FALSE(s.retryPending()) << "still held";
        // Reads the file while the lock is held. This needs write-ahead logging, since in other
        // journal modes an exclusive transaction shuts out readers as well.
        EXPECT_EQ(onDisk(), before) << "nothing reached the file";
        lock.release();
        EXPECT_TRUE(s.retryPending()) << s.lastWriteError();
        EXPECT_EQ(s.pendingWrites(), 0u);
        EXPECT_EQ(onDisk(), c.fileAfter);
        // The same answers as before the release: a reader cannot tell whether a value came from
        // memory or from the file.
        for (const auto& [key, value] : c.reads) EXPECT_EQ(read(s, key), value) << key << " once written";
    }
}

TEST_F(SettingsStoreTest, AWriteBehindWaitingOnesWaitsForThemAndTheNextWriteAfterARelease) {
    SettingsStore s(db());
    s.setInt("CoinCount", 10);
    {
        WriteLock lock(db());
        s.setInt("CoinCount", 75);
        lock.release();
        // The file takes writes again; the next one brings the waiting one with it.
        s.setInt("GameLv", 2);
    }
    EXPECT_EQ(s.pendingWrites(), 0u);
    EXPECT_EQ(onDisk(), (std::map<std::string, std::string>{{"CoinCount", "i:75"}, {"GameLv", "i:2"}}));
}

TEST_F(SettingsStoreTest, AtTheEndARunWaitsForALockThatIsReleasedAndGivesUpOnOneThatIsNot) {
    SettingsStore s(db());
    WriteLock lock(db());
    s.setInt("CoinCount", 75);
    s.setInt("GameLv", 2);
    EXPECT_EQ(s.pendingKeys(), (std::vector<std::string>{"CoinCount", "GameLv"}));
    int tries = 0;
    // With a limit of zero it gives up and keeps both writes waiting. The counter is not reset
    // afterwards, so calls made here also count towards the three below.
    EXPECT_FALSE(s.flushPending(std::chrono::milliseconds(0), [&] { ++tries; })) << "held to the end";
    EXPECT_EQ(s.pendingWrites(), 2u);
    // The lock is released from inside the callback, so the test needs no second thread and does
    // not sit through the 30 seconds. The flush must succeed without calling back again, which
    // leaves the counter at 3.
    EXPECT_TRUE(s.flushPending(std::chrono::seconds(30), [&] {
        if (++tries == 3) lock.release();
    }));
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(s.pendingWrites(), 0u);
    EXPECT_EQ(onDisk(), (std::map<std::string, std::string>{{"CoinCount", "i:75"}, {"GameLv", "i:2"}}));
    EXPECT_TRUE(s.pendingKeys().empty());
}

// A value shown or logged: a long text is cut to a short prefix, never inside a character.
TEST_F(SettingsStoreTest, ALongTextIsDescribedByAShortPrefix) {
    struct Case {
        std::string stored;
        std::string described;
    };
    const std::string cn = "进度";  // 3 bytes a character
    // The limit is 40 bytes, and the number in brackets is the full length. After 39 letters a
    // 3-byte character would end at byte 42, so the cut falls back to 39, and the full text is 39
    // + 6 = 45 bytes. In the last case 1 + 13 * 3 = 40 ends exactly on a character, so all 40 are
    // kept.
    const Case cases[] = {
        {"", ""},
        {"1,2;3,4", "1,2;3,4"},
        {std::string(40, 'a'), std::string(40, 'a')},
        {std::string(41, 'a'), std::string(40, 'a') + "... (41 bytes)"},
        {std::string(5u << 20, '7'), std::string(40, '7') + "... (5242880 bytes)"},
        {std::string(39, 'a') + cn, std::string(39, 'a') + "... (45 bytes)"},
        {"a" + cn + cn + cn + cn + cn + cn + cn + cn + cn + cn + cn + cn + cn + cn,
         "a" + cn + cn + cn + cn + cn + cn + "进... (85 bytes)"},  // 40 bytes end on a character
    };
    SettingsStore s(db());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.described);
        s.setString("k", c.stored);
        const auto v = s.findValue("k");
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->describe(), c.described);
    }
}

// The copy step outside the file (the browser's copy to the page's storage) waits with the
// writes when it fails, once however often it fails, and is tried again with them.
TEST_F(SettingsStoreTest, AFailedCopyOutWaitsOnceAndIsTriedAgainWithTheWrites) {
    SettingsStore s(db());
    s.copyRefused("the quota is used up");
    // A second refusal joins the first, so a single copy entry is left waiting.
    s.copyRefused("the quota is used up");
    EXPECT_EQ(s.pendingKeys(), std::vector<std::string>{"copy"});
    EXPECT_EQ(s.lastWriteError(), "the quota is used up");
    // Any write tries the waiting entries first, so this one set clears the copy as well as
    // itself.
    s.setInt("CoinCount", 5);  // behind the copy
    EXPECT_EQ(s.pendingWrites(), 0u) << "here the copy step succeeds, and the write follows it";
    EXPECT_EQ(onDisk(), (std::map<std::string, std::string>{{"CoinCount", "i:5"}}));
}

}  // namespace
