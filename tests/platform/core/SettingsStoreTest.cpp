/*
 * Tests the persistent key-value store on real files. Each test has its own directory, named after
 * the process and the test, and opens a store in it; opening the same file again shows what
 * reached it. Ints and strings share one set of keys, and a file that can't be read is set aside
 * under another name. The last test kills a writing child process to check that a set which has
 * returned survives.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/store/SettingsStore.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("store-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path db() const { return dir_ / SettingsStore::kFileName; }
    fs::path dir_;
};

TEST_F(SettingsStoreTest, ValuesSurviveAReopen) {
    {
        // The inner scope closes this store before the file is opened again, so the values below
        // come from the file and not from memory.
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
    // There is no conversion between types: the caller's default comes back, just as for a missing
    // key.
    EXPECT_EQ(s.getString("GameLv", "absent"), "absent");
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
    // Pasted into the SQL text, the quote would end the literal and the rest would drop the table.
    // The sets and reads that follow need that table to be there.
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
    EXPECT_EQ(s.brokenCopy(), fs::path(db().string() + ".broken"));
    ASSERT_TRUE(fs::exists(s.brokenCopy())) << "the broken file is never deleted";
    std::ifstream kept(s.brokenCopy());
    std::string text((std::istreambuf_iterator<char>(kept)), {});
    // Checks the content, since an empty file under the new name would pass the test for
    // existence.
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
        // Opened after the fork, so the two processes share no open database.
        SettingsStore s(db());
        for (int i = 0;; ++i) {
            s.setInt("k" + std::to_string(i), i);
            s.setString("s" + std::to_string(i), std::string(64, static_cast<char>('a' + i % 26)));
            // The number is sent after both sets have returned, so reading i means that round i is
            // complete. The loop ends by the kill or by a failed write; _exit then leaves without
            // running the test program's exit handlers in the child.
            if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(1);
        }
    }
    ::close(fds[1]);
    // -1 means no round yet, as the first acknowledged one is 0. The parent reads up to round 300
    // and then kills the child, which is still writing.
    int acked = -1, got;
    while (acked < 300 && ::read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) acked = got;
    ::kill(child, SIGKILL);
    // Acks already in the pipe were sent after their sets committed; count them too.
    while (::read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) acked = got;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Confirms that the signal ended the child and not its own _exit(1).
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(acked, 300);

    SettingsStore s(db());
    // acked is the number of the last round, not a count, so the bound is inclusive: 300 means 301
    // rounds to check.
    for (int i = 0; i <= acked; ++i) {
        ASSERT_EQ(s.getInt("k" + std::to_string(i), -1), i) << "set " << i << " of " << acked << " was lost";
        ASSERT_EQ(s.getString("s" + std::to_string(i)).size(), 64u);
    }
    // The kill must not leave a file that looks damaged either; it has to open in place.
    EXPECT_TRUE(s.brokenCopy().empty());
}

}  // namespace
