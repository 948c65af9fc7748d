/*
 * Checks how PlayerData loads a save from the settings store, repairs it and writes it back. Most
 * tests fill the store by hand, build a PlayerData on it, call InitData() and then compare the
 * object with the raw keys, since the two can differ. InitData() takes one of two paths, told
 * apart by their log lines: a new save is written when the format version or the creation time is
 * missing or not positive, otherwise the stored values are taken one by one. The setter tests skip
 * InitData(), because setters write straight to the store. The last two tests change the process's
 * time zone and must put it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/EventManager.h"
#include "core/PlayerData.h"
#include "core/SaveFixture.h"
#include "support/LogCapture.h"

using namespace game;

namespace {

// Counts the coin-change events on the process-wide bus while it lives.
struct CoinEvents {
    int count = 0;
    void* lastSender = nullptr;
    CoinEvents() {
        // The bus keeps this object's address, so the object must stay in place until the
        // destructor takes the handler off again.
        EventManager::Instance().AddEvent(EventConst::OnCoinCountChange, {this, &CoinEvents::on});
    }
    ~CoinEvents() {
        EventManager::Instance().RemoveEvent(EventConst::OnCoinCountChange, {this, &CoinEvents::on});
    }
    // Keeps the sender so that a test can tell which PlayerData raised the event.
    void on(void* sender, GameEventArgs&) {
        ++count;
        lastSender = sender;
    }
};

// Reads the raw keys next to the object, and listens to the log and the coin events from before
// the test body starts.
class PlayerDataTest : public SaveTest {
protected:
    // An optional keeps an absent key apart from a stored 0, which several tests depend on.
    std::optional<int> i(const char* key) { return store().findInt(key); }
    std::optional<std::string> s(const char* key) { return store().findString(key); }

    // The nine keys exactly as a new save leaves them (CreateTime checked apart).
    void expectNewSave() {
        EXPECT_EQ(i("Is20221010ver"), 1);
        // A failed ASSERT leaves only this helper, not the test that called it; it is here because
        // the next line dereferences the text.
        ASSERT_TRUE(s("CreateTime"));
        EXPECT_EQ(s("CreateTime")->find_first_not_of("0123456789"), std::string::npos) << *s("CreateTime");
        EXPECT_EQ(i("RoleId"), 1);
        EXPECT_EQ(s("RoleInfo"), "1,1");
        EXPECT_EQ(s("MagicInfo"), "1,1;2,1;3,1;4,1;5,1");
        EXPECT_EQ(i("CoinCount"), 0);
        EXPECT_EQ(i("GameLv"), 1);
        // Flags are stored as 1 for true and -1 for false, so a new save starts with this one
        // false and vibration on.
        EXPECT_EQ(i("HasAgreeYSXY"), -1);
        EXPECT_EQ(i("AllowVibrate"), 1);
    }
    // An existing save of the current format.
    void writeSave(const std::string& createTime = "638000000000000000") {
        // A positive version is what makes InitData() treat the save as current. Most values below
        // differ from those of a new save, so a value that fell back by mistake is noticed.
        store().setInt("Is20221010ver", 1);
        store().setString("CreateTime", createTime);
        store().setInt("RoleId", 2);
        store().setString("RoleInfo", "1,4;2,3");
        // Id 5 stands before 1 on purpose, to show whether loading keeps the order of the text.
        store().setString("MagicInfo", "5,2;1,3");
        store().setInt("CoinCount", 750);
        store().setInt("GameLv", 6);
        store().setInt("HasAgreeYSXY", 1);
        store().setInt("AllowVibrate", 1);
    }

    LogCapture log;
    CoinEvents coins;
};

TEST_F(PlayerDataTest, FirstStartWithAnEmptyStoreCreatesTheNewSave) {
    PlayerData data(&store());
    data.InitData();
    expectNewSave();
    // Exactly the nine keys expectNewSave() reads, so nothing further was written.
    EXPECT_EQ(store().entries().size(), 9u);
    // This line marks the new-save path; the path for an existing save logs a different one.
    EXPECT_EQ(log.count("新号初始化"), 1);
    EXPECT_EQ(coins.count, 1) << "setting the coins sends the event";
    EXPECT_EQ(coins.lastSender, &data);
    EXPECT_EQ(data.RoleInfo(), PlayerData::defaultRoleInfo());
    EXPECT_TRUE(data.AllowVibrate());
    EXPECT_FALSE(data.HasAgreeYSXY());
    EXPECT_GT(data.CreateTime(), 0);
    EXPECT_TRUE(data.recoveryNotes().empty());
}

TEST_F(PlayerDataTest, ASaveOfAnEarlierFormatIsWipedAndStartsOver) {
    // Absent, 0 and -1 all count as not current, in line with flags being true only when positive.
    for (std::optional<int> version : {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{-1}}) {
        SCOPED_TRACE(version ? std::to_string(*version) : "absent");
        store().deleteAll();
        writeSave();
        // Deleted first, so that the absent case really has no key; the other two then set their
        // own value.
        store().deleteKey("Is20221010ver");
        if (version) store().setInt("Is20221010ver", *version);
        store().setString("SomethingOld", "x");
        PlayerData data(&store());
        data.InitData();
        expectNewSave();
        // A key PlayerData knows nothing about shows that the store is emptied, not just
        // overwritten key by key.
        EXPECT_FALSE(store().hasKey("SomethingOld")) << "every key goes";
        EXPECT_EQ(data.CoinCount(), 0);
        EXPECT_EQ(data.GameLv(), 1);
    }
}

TEST_F(PlayerDataTest, ACurrentFormatWithoutACreationTimeIsOverwrittenWithoutWiping) {
    // The text " 0 " shows that blanks around the number do not matter.
    for (const char* createTime : {"", "0", " 0 "}) {
        SCOPED_TRACE(createTime);
        store().deleteAll();
        writeSave(createTime);
        // The first entry stands for an absent key, so the key is removed rather than left with an
        // empty text.
        if (*createTime == '\0') store().deleteKey("CreateTime");
        store().setString("Unrelated", "kept");
        PlayerData data(&store());
        data.InitData();
        expectNewSave();
        // Here the version is current, so the nine keys are overwritten but other keys survive,
        // unlike in the test above.
        EXPECT_EQ(s("Unrelated"), "kept");
    }
}

TEST_F(PlayerDataTest, AnExistingSaveIsTakenAsStoredAndNotWrittenBack) {
    writeSave();
    store().setInt("HasAgreeYSXY", 5);  // any positive value is true
    // writeSave() goes to the store directly and sends no events, so a later rise could only come
    // from InitData().
    const int coinEvents = coins.count;
    PlayerData data(&store());
    data.InitData();
    EXPECT_EQ(log.count("老号初始化"), 1);
    EXPECT_EQ(data.CreateTime(), 638000000000000000LL);
    EXPECT_EQ(data.RoleId(), 2);
    EXPECT_EQ(data.RoleInfo(), (IntMap{{1, 4}, {2, 3}}));
    ASSERT_EQ(data.MagicInfo().size(), 2u);
    // A map sorted by id would start with 1 here.
    EXPECT_EQ(data.MagicInfo().begin()->first, 5) << "text order is kept";
    EXPECT_EQ(data.CoinCount(), 750);
    EXPECT_EQ(data.GameLv(), 6);
    EXPECT_TRUE(data.HasAgreeYSXY());
    // Going through the setter would have turned the 5 into 1.
    EXPECT_EQ(i("HasAgreeYSXY"), 5) << "a value taken from the store is not rewritten";
    EXPECT_TRUE(data.AllowVibrate());
    // Restoring therefore cannot go through setCoinCount(), which sends an event on each call.
    EXPECT_EQ(coins.count, coinEvents) << "restoring the coins sends nothing";
}

TEST_F(PlayerDataTest, AnExistingSaveFallsBackValueByValue) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so edit and check get all
        // they need as arguments.
        void (*edit)(platform::SettingsStore&);
        void (*check)(const PlayerData&, platform::SettingsStore&);
    };
    // Each case breaks one value. The fallback shows in the object and is also written to the
    // store, except for absent coins.
    const Case cases[] = {
        {"GameLv 0", [](platform::SettingsStore& st) { st.setInt("GameLv", 0); },
         [](const PlayerData& d, platform::SettingsStore& st) {
             EXPECT_EQ(d.GameLv(), 1);
             EXPECT_EQ(st.findInt("GameLv"), 1);
         }},
        {"GameLv negative", [](platform::SettingsStore& st) { st.setInt("GameLv", -3); },
         [](const PlayerData& d, platform::SettingsStore& st) {
             EXPECT_EQ(d.GameLv(), 1);
             EXPECT_EQ(st.findInt("GameLv"), 1);
         }},
        {"AllowVibrate absent", [](platform::SettingsStore& st) { st.deleteKey("AllowVibrate"); },
         [](const PlayerData& d, platform::SettingsStore& st) {
             EXPECT_FALSE(d.AllowVibrate());
             // The absent flag reads as false, and false is written out as -1.
             EXPECT_EQ(st.findInt("AllowVibrate"), -1);
         }},
        {"HasAgreeYSXY 0", [](platform::SettingsStore& st) { st.setInt("HasAgreeYSXY", 0); },
         [](const PlayerData& d, platform::SettingsStore& st) {
             EXPECT_FALSE(d.HasAgreeYSXY());
             EXPECT_EQ(st.findInt("HasAgreeYSXY"), -1) << "a flag is never written as 0";
         }},
        {"RoleId 0", [](platform::SettingsStore& st) { st.setInt("RoleId", 0); },
         [](const PlayerData& d, platform::SettingsStore& st) {
             EXPECT_EQ(d.RoleId(), 1);
             EXPECT_EQ(st.findInt("RoleId"), 1);
         }},
        {"RoleInfo empty", [](platform::SettingsStore& st) { st.setString("RoleInfo", ""); },
         [](const PlayerData& d, platform::SettingsStore& st) {
             EXPECT_EQ(d.RoleInfo(), PlayerData::defaultRoleInfo());
             EXPECT_EQ(st.findString("RoleInfo"), "1,1");
         }},
        {"MagicInfo absent", [](platform::SettingsStore& st) { st.deleteKey("MagicInfo"); },
         [](const PlayerData& d, platform::SettingsStore& st) {
             EXPECT_EQ(d.MagicInfo(), PlayerData::defaultMagicInfo());
             EXPECT_EQ(st.findString("MagicInfo"), "1,1;2,1;3,1;4,1;5,1");
         }},
        {"CoinCount absent", [](platform::SettingsStore& st) { st.deleteKey("CoinCount"); },
         [](const PlayerData& d, platform::SettingsStore& st) {
             EXPECT_EQ(d.CoinCount(), 0);
             EXPECT_FALSE(st.hasKey("CoinCount")) << "absent coins read as 0 and are not written";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().deleteAll();
        writeSave();
        // The edit has to come after writeSave(), which would overwrite it, and before InitData(),
        // which reads it.
        c.edit(store());
        PlayerData data(&store());
        data.InitData();
        c.check(data, store());
        // The name is wrapped in a std::string because == on two char pointers would compare
        // addresses, not text.
        EXPECT_EQ(data.CoinCount(), c.name == std::string("CoinCount absent") ? 0 : 750) << "the rest stays";
    }
}

TEST_F(PlayerDataTest, UnreadableTextsAreKeptAsideAndOnlyThoseValuesStartOver) {
    struct Case {
        const char* key;
        const char* text;
        const char* expectedAfter;  // nullptr: digits (a new creation time)
    };
    // Each text fails to parse in its own way. 99999999999999999999 is all digits but larger than
    // 9223372036854775807, and "1,2;1,3" is well formed but gives id 1 twice. One bad entry
    // discards the whole map, so "1,x" falls back to the default.
    const Case cases[] = {
        {"CreateTime", "yesterday", nullptr},
        {"CreateTime", "99999999999999999999", nullptr},  // beyond int64
        {"RoleInfo", "1,x", "1,1"},
        {"RoleInfo", "1,1;", "1,1"},     // an empty entry
        {"RoleInfo", "1,2;1,3", "1,1"},  // a repeated id
        {"MagicInfo", "1;2", "1,1;2,1;3,1;4,1;5,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        store().deleteAll();
        // Cleared in each turn, since the counts further down are for one case only.
        log.clear();
        writeSave();
        store().setString(c.key, c.text);
        PlayerData data(&store());
        // The parse error has to be dealt with inside InitData(); a throw here would keep the
        // player from starting at all.
        ASSERT_NO_THROW(data.InitData());
        const std::string backup = std::string(c.key) + ".broken";
        // The original text is kept unchanged under the key plus ".broken".
        EXPECT_EQ(s(backup.c_str()), c.text);
        // With expectedAfter null the new creation time depends on the clock, so the stored text
        // is compared with what the object holds.
        const auto now = s(c.key);
        ASSERT_TRUE(now);
        if (c.expectedAfter)
            EXPECT_EQ(*now, c.expectedAfter);
        else
            EXPECT_EQ(*now, std::to_string(data.CreateTime()));
        // Nothing else of the save is lost.
        EXPECT_EQ(data.CoinCount(), 750);
        EXPECT_EQ(data.GameLv(), 6);
        EXPECT_EQ(data.RoleId(), 2);
        // Checks the map this case did not break; the broken one has just been compared with its
        // default.
        if (std::string(c.key) != "RoleInfo") {
            EXPECT_EQ(s("RoleInfo"), "1,4;2,3");
        }
        if (std::string(c.key) != "MagicInfo") {
            EXPECT_EQ(s("MagicInfo"), "5,2;1,3");
        }
        // An unreadable CreateTime still marks an existing save. Only an absent or zero one leads
        // to the new-save path, which would have reset the coins and level checked above.
        EXPECT_EQ(log.count("老号初始化"), 1);
        ASSERT_EQ(data.recoveryNotes().size(), 1u);
        EXPECT_NE(data.recoveryNotes()[0].find(backup), std::string::npos) << data.recoveryNotes()[0];
        // One error line must name the backup key, so the log tells where the old text went.
        int errors = 0;
        for (const auto& line : log.lines())
            if (line.level == platform::LogLevel::Error && line.text.find(backup) != std::string::npos)
                ++errors;
        EXPECT_EQ(errors, 1);
    }
}

// The store keeps a type with each value. A value under the wrong type is converted if it reads as
// a number, and is otherwise backed up like any broken text.
TEST_F(PlayerDataTest, AValueKeptUnderTheOtherStoreTypeIsReadOrSetAside) {
    writeSave();
    store().setString("CoinCount", " 1200 ");  // a number kept as text still counts
    store().setString("GameLv", "six");
    store().setInt("CreateTime", 5);  // a creation time kept as a number marks a save too
    PlayerData data(&store());
    data.InitData();
    EXPECT_EQ(log.count("老号初始化"), 1);
    EXPECT_EQ(data.CreateTime(), 5);
    EXPECT_EQ(data.CoinCount(), 1200);
    // "six" is no number, so the level falls back to 1, and that 1 is stored as an int again.
    EXPECT_EQ(data.GameLv(), 1);
    EXPECT_EQ(i("GameLv"), 1);
    EXPECT_EQ(s("GameLv.broken"), "six");
    EXPECT_EQ(data.RoleInfo(), (IntMap{{1, 4}, {2, 3}}));
    // Only GameLv leaves a note; the coins and the creation time were converted without loss.
    EXPECT_EQ(data.recoveryNotes().size(), 1u);
}

TEST_F(PlayerDataTest, ASecondBreakDoesNotOverwriteTheFirstBackup) {
    writeSave();
    store().setString("RoleInfo", "first");
    // The first load moves "first" to the backup and writes the default, so the key can then be
    // broken a second time.
    PlayerData(&store()).InitData();
    store().setString("RoleInfo", "second");
    PlayerData data(&store());
    data.InitData();
    EXPECT_EQ(s("RoleInfo.broken"), "first");
    // The plain backup name is taken, so the next text gets a numbered one and neither is lost.
    EXPECT_EQ(s("RoleInfo.broken.2"), "second");
    EXPECT_EQ(data.RoleInfo(), PlayerData::defaultRoleInfo());
}

// With no version key the store is wiped before any text matters, so garbage in it leaves no
// recovery notes.
TEST_F(PlayerDataTest, BrokenTextsOfAnEarlierFormatAreWipedLikeTheRest) {
    store().setString("CreateTime", "garbage");
    store().setString("RoleInfo", "garbage");
    PlayerData data(&store());
    data.InitData();
    expectNewSave();
    EXPECT_TRUE(data.recoveryNotes().empty());
}

TEST_F(PlayerDataTest, FlagsReadPositiveAsTrueAndWriteOneOrMinusOne) {
    const struct {
        // An empty optional is the only way to tell an absent key from a stored 0 in this table.
        std::optional<int> stored;  // none: the key is absent
        bool expected;
    } reads[] = {{5, true}, {1, true}, {0, false}, {-1, false}, {{}, false}};
    for (const auto& [stored, expected] : reads) {
        SCOPED_TRACE(stored ? std::to_string(*stored) : "absent");
        store().deleteAll();
        writeSave();
        // writeSave() has set the key to 1, so it must go first for the absent case to be real.
        store().deleteKey("AllowVibrate");
        if (stored) store().setInt("AllowVibrate", *stored);
        PlayerData data(&store());
        data.InitData();
        EXPECT_EQ(data.AllowVibrate(), expected);
    }
    // No InitData() here: the setters write to the store without a load before them.
    PlayerData data(&store());
    data.setAllowVibrate(true);
    EXPECT_EQ(i("AllowVibrate"), 1);
    data.setAllowVibrate(false);
    EXPECT_EQ(i("AllowVibrate"), -1);
    data.setHasAgreeYSXY(true);
    EXPECT_EQ(i("HasAgreeYSXY"), 1);
    data.setIs20221010ver(false);
    // Even the version is written as a flag, so false becomes -1, which the next load takes for an
    // earlier format.
    EXPECT_EQ(i("Is20221010ver"), -1);
}

TEST_F(PlayerDataTest, SettersWriteThroughInTheirEncodings) {
    PlayerData data(&store());
    data.setRoleInfo({{1, 3}});
    EXPECT_EQ(s("RoleInfo"), "1,3");
    data.setRoleInfo({});
    // An empty map is written as an empty text and the key stays in the store.
    EXPECT_EQ(s("RoleInfo"), "");
    // The final 1 is lost if the value passes through a double, which is exact only up to about
    // 9.007e15.
    data.setCreateTime(637000000000000001LL);
    EXPECT_EQ(s("CreateTime"), "637000000000000001");

    // Sets all five entries first, so the updates below change a known text.
    data.setMagicInfo(PlayerData::defaultMagicInfo());
    data.updateMagicInfo(3, 2);
    EXPECT_EQ(s("MagicInfo"), "1,1;2,1;3,2;4,1;5,1") << "the entry keeps its place";
    data.updateMagicInfo(9, 1);
    EXPECT_EQ(s("MagicInfo"), "1,1;2,1;3,2;4,1;5,1;9,1") << "a missing id is added at the end";
    // The role map was emptied above, so this update adds id 1 instead of changing it.
    data.updateRoleInfo(1, 4);
    EXPECT_EQ(s("RoleInfo"), "1,4");
}

TEST_F(PlayerDataTest, SettingTheCoinsToTheSameValueStillWritesAndSends) {
    PlayerData data(&store());
    data.setCoinCount(40);
    // Removing the key behind the object's back makes the second write visible. A setter that
    // skipped equal values would leave the key absent.
    store().deleteKey("CoinCount");
    const int before = coins.count;
    data.setCoinCount(40);
    EXPECT_EQ(i("CoinCount"), 40);
    EXPECT_EQ(coins.count, before + 1);
}

// The creation time counts 100 ns ticks of local time from 0001-01-01.
TEST(CreateTimeTicks, CountLocalTimeFromYearOne) {
    const char* oldTz = std::getenv("TZ");
    // Copied at once, because setenv() may invalidate the pointer getenv() returned.
    const std::string saved = oldTz ? oldTz : "";
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    // Read in UTC first; the reading eight hours east follows at once, so their difference is
    // almost purely the zone's offset.
    const int64_t utc = PlayerData::nowTicks();
    ::setenv("TZ", "CST-8", 1);  // eight hours east of UTC
    ::tzset();
    const int64_t east = PlayerData::nowTicks();
    // An empty TZ is not the same as none, so a variable that was not set before is removed again.
    if (oldTz)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();

    const int64_t seconds = static_cast<int64_t>(std::time(nullptr));
    const int64_t expectedUtc = 621355968000000000LL + seconds * 10000000LL;  // 1970-01-01 in ticks
    // The clock is read again after both calls, so 2e7 ticks, two seconds, are allowed. Near
    // 6.4e17 a double moves in steps of 128 ticks, far below that.
    EXPECT_NEAR(static_cast<double>(utc), static_cast<double>(expectedUtc), 2e7);
    // Eight hours are 28800 s, or 2.88e11 ticks; one second of slack covers the time between the
    // two readings.
    EXPECT_NEAR(static_cast<double>(east - utc), 8.0 * 3600 * 1e7, 1e7);
}

// CreateTime counts 100 ns ticks from 0001-01-01 in the local zone, from whole seconds: a clock
// past 2262 (where nanoseconds since 1970 overflow 64 bits) still gives the right date.
TEST(PlayerDataTicks, CountFromWholeSecondsInTheLocalZone) {
    // The zone belongs to the whole process, so it is kept here and restored after the loop.
    const char* oldTz = std::getenv("TZ");
    const std::string keptTz = oldTz ? oldTz : "";
    // The ticks are the epoch's 621355968000000000 plus seconds times 10000000, plus the zone's
    // offset, plus nanoseconds divided by 100. 1700000000 s add 17000000000000000 and 500 ns add
    // 5. 999999999 ns give 9999999, rounded down, so the tick never runs into the next second.
    // Seconds before 1970 are negative and subtract: -86400 takes off 864000000000.
    const struct {
        const char* tz;
        platform::WallTime utc;
        int64_t ticks;
    } cases[] = {
        {"UTC0", {0, 0}, 621355968000000000LL},                       // 1970-01-01
        {"UTC0", {1700000000, 500}, 638355968000000005LL},            // 2023-11-14 22:13:20, 500 ns
        {"UTC0", {10413792000LL, 0}, 725493888000000000LL},           // 2300-01-01
        {"CST-8", {0, 0}, 621356256000000000LL},                      // eight hours east
        {"CST-8", {10413792000LL, 999999999}, 725494176009999999LL},  // 2300, just before the next second
        {"UTC0", {-86400, 0}, 621355104000000000LL},                  // 1969-12-31
    };
    // tzset() has to follow each setenv(), or the conversion to local time could still use the
    // previous zone.
    for (const auto& c : cases) {
        ::setenv("TZ", c.tz, 1);
        ::tzset();
        EXPECT_EQ(PlayerData::ticksAt(c.utc), c.ticks) << c.tz << " " << c.utc.seconds;
    }
    // Restored only after the loop, so the checks inside must not leave the test early; EXPECT
    // lets it run on after a failure.
    if (oldTz)
        ::setenv("TZ", keptTz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
