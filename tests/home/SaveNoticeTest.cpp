// The line the player gets when the save refuses a write, and when it has caught up, in the
// player's language, with another program holding the save.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <thread>

#include "core/GameUtils.h"
#include "core/PlayerData.h"
#include "home/HomeFixture.h"
#include "screen/SaveNotice.h"

using namespace game;

namespace {

// Plays the other program: a second connection whose exclusive transaction keeps the store from
// writing until release commits it. If release is never reached, closing the connection ends the
// transaction, so a failed test does not leave the file locked.
struct WriteLock {
    SQLite::Database db;
    explicit WriteLock(const std::filesystem::path& path) : db(path.string(), SQLite::OPEN_READWRITE) {
        db.exec("BEGIN EXCLUSIVE");
    }
    void release() { db.exec("COMMIT"); }
};

// Sleeps 50 ms past the retry interval, so that the next SaveNotice::frame finds a retry due.
void waitForTheNextRetry() {
    std::this_thread::sleep_for(std::chrono::milliseconds(platform::SettingsStore::kRetryIntervalMs + 50));
}

using SaveNoticeTest = HomeTest;

TEST_F(SaveNoticeTest, ThePlayerIsToldOnceWhenTheSaveFallsBehindAndWhenItCatchesUp) {
    struct Case {
        LanguageEnum language;
        const char* behind;
        const char* caughtUp;
    };
    const Case cases[] = {
        {LanguageEnum::CN, "进度暂未保存，正在重试", "进度已保存"},
        {LanguageEnum::EN, "Progress not saved yet; retrying", "Progress saved"},
    };
    openHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caughtUp);
        GlobalData::Instance().language = c.language;
        SaveNotice::reset();
        recordedToasts().clear();
        const int coins = save().CoinCount() + 75;
        // The lock has to be taken before the coins are set; otherwise the write would go straight
        // through and nothing would fall behind.
        WriteLock lock(store().path());
        save().setCoinCount(coins);
        SaveNotice::frame();
        // A second frame in the same state must not repeat the line.
        SaveNotice::frame();
        EXPECT_EQ(recordedToasts(), std::vector<std::string>{c.behind});
        EXPECT_EQ(store().getInt("CoinCount"), coins) << "reads answer with the waiting value";
        waitForTheNextRetry();
        SaveNotice::frame();
        EXPECT_EQ(recordedToasts().size(), 1u) << "still held: no second line yet";

        lock.release();
        waitForTheNextRetry();
        SaveNotice::frame();
        EXPECT_EQ(recordedToasts(), (std::vector<std::string>{c.behind, c.caughtUp}));
        EXPECT_EQ(store().pendingWrites(), 0u);
        // A separate connection shows that the value is in the file, because the store would
        // answer with it even while the write was waiting.
        SQLite::Database other(store().path().string(), SQLite::OPEN_READONLY);
        EXPECT_EQ(other.execAndGet("SELECT ivalue FROM settings WHERE key = 'CoinCount'").getInt(), coins);
    }
}

TEST_F(SaveNoticeTest, TheEndOfARunWaitsForTheWritesAndSaysWhenTheyAreIn) {
    openHome();
    SaveNotice::reset();
    GlobalData::Instance().language = LanguageEnum::EN;
    EXPECT_TRUE(SaveNotice::finishRun()) << "nothing waits";
    EXPECT_TRUE(recordedToasts().empty());

    WriteLock lock(store().path());
    save().setGameLv(3);
    SaveNotice::frame();
    // Drops what the frame above reported, leaving just the lines of finishRun to compare.
    recordedToasts().clear();
    int tries = 0;
    // The callback runs while finishRun waits. Its first call leaves the lock in place and its
    // second releases it, so success takes at least two rounds.
    EXPECT_TRUE(SaveNotice::finishRun([&] {
        if (++tries == 2) lock.release();
    }));
    EXPECT_EQ(recordedToasts(), (std::vector<std::string>{"Saving progress...", "Progress saved"}));
    EXPECT_EQ(store().pendingWrites(), 0u);
    SaveNotice::frame();
    EXPECT_EQ(recordedToasts().size(), 2u) << "caught up once, told once";
}

}  // namespace
