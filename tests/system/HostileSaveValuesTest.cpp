// Saved values as a hostile user (or an old build) leaves them: texts where numbers belong,
// numbers beyond 32 bits, blobs, wrong types, an unreadable format flag, and values beyond the
// tables. What cannot be read is copied aside once and replaced; what is beyond the tables is
// played at the nearest value they hold, so that every battle can end.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "HostileProcess.h"

namespace {

using namespace hostile;
using nlohmann::json;

// No scene is named, so the run goes through the game's own start, and the bot plays on for at
// most 3 seconds. The report goes to standard output ("-"), which leaves standard error for the
// log lines the tests search.
std::vector<std::string> flowArgs(const fs::path& data) {
    return {"--headless", "--bot",    "--seed", "5",          "--max-seconds",
            "3",          "--report", "-",      "--data-dir", data.string()};
}

// Collects the names of the copies set aside, not their contents. The match is on ".broken"
// anywhere in the key, so a further copy under a longer name such as "CoinCount.broken2" would be
// counted too.
std::set<std::string> brokenKeys(const SaveOnDisk& s) {
    std::set<std::string> keys;
    for (const auto& [key, value] : s.values)
        if (key.find(".broken") != std::string::npos) keys.insert(key);
    return keys;
}

// One damaged value in an otherwise healthy save, with what the first run must leave on disk.
// Expected values carry a letter for their stored type: i for an integer, s for text, r for a
// real, b for a blob, which shows only its size. So "i:5" and "s:5" are different results.
struct ValueCase {
    const char* name;
    // Runs after healthy() has filled the save, so it needs to write only the value it damages.
    std::function<void(SaveWriter&)> write;
    // Values on disk after the run ("<absent>" for none); the kept copies are among them.
    std::vector<std::pair<const char*, const char*>> after;
    // Searched for as a substring of standard error, so it may stop before the end of the message.
    const char* logLine;
};

// The length is given because the first byte is zero: built from the literal alone, the string
// would end there and be empty.
const std::string kBlob("\x00\x01\xfe\xff", 4);

// Keys a case does not damage stand for the rest of the save: 29 coins, chapter 3 and role level
// "1,2" must survive. A number too large is replaced by the nearest 32-bit one (99999999999
// becomes 2147483647), while -99999999999 ends at 0, as other negative counts do. An unreadable
// format flag becomes 1 and wipes nothing; only a readable 0 takes coins and chapter back to 0 and
// 1. For CreateTime only the kept copy is listed, so its replacement is not pinned.
const ValueCase kValues[] = {
    {"CoinsAsText",
     [](SaveWriter& w) { w.s("CoinCount", "abc"); },
     {{"CoinCount", "i:0"}, {"CoinCount.broken", "s:abc"}, {"GameLv", "i:3"}, {"RoleInfo", "s:1,2"}},
     "saved \"CoinCount\" (abc) could not be read (is no whole number); kept it as \"CoinCount.broken\""},
    {"CoinsBeyond32Bits",
     [](SaveWriter& w) { w.i("CoinCount", 99999999999LL); },
     {{"CoinCount", "i:2147483647"}, {"CoinCount.broken", "i:99999999999"}, {"GameLv", "i:3"}},
     "saved \"CoinCount\" (99999999999) could not be read (is beyond the range"},
    {"CoinsAsTextBeyond32Bits",
     [](SaveWriter& w) { w.s("CoinCount", "-99999999999"); },
     {{"CoinCount", "i:0"}, {"CoinCount.broken", "s:-99999999999"}},
     "saved \"CoinCount\" (-99999999999) could not be read (is beyond the range"},
    {"CoinsAsBlob",
     [](SaveWriter& w) { w.blob("CoinCount", kBlob); },
     {{"CoinCount", "i:0"}, {"CoinCount.broken", "b:4 bytes"}, {"GameLv", "i:3"}},
     "saved \"CoinCount\" (a blob of 4 bytes) could not be read"},
    {"CoinsAsFraction",
     [](SaveWriter& w) { w.real("CoinCount", 12.5); },
     {{"CoinCount", "i:0"}, {"CoinCount.broken", "r:12.500000"}},
     "saved \"CoinCount\" (12.5) could not be read"},
    {"RoleInfoAsNumber",
     [](SaveWriter& w) { w.i("RoleInfo", 5); },
     {{"RoleInfo", "s:1,1"}, {"RoleInfo.broken", "i:5"}, {"CoinCount", "i:29"}},
     "saved \"RoleInfo\" (5) could not be read (is no level list)"},
    {"MagicInfoAsBlob",
     [](SaveWriter& w) { w.blob("MagicInfo", kBlob); },
     {{"MagicInfo", "s:1,1;2,1;3,1;4,1;5,1"}, {"MagicInfo.broken", "b:4 bytes"}, {"CoinCount", "i:29"}},
     "saved \"MagicInfo\" (a blob of 4 bytes) could not be read"},
    {"FormatFlagUnreadable",
     [](SaveWriter& w) { w.s("Is20221010ver", "x"); },
     {{"Is20221010ver", "i:1"},
      {"Is20221010ver.broken", "s:x"},
      {"CoinCount", "i:29"},
      {"GameLv", "i:3"},
      {"RoleInfo", "s:1,2"}},
     "saved \"Is20221010ver\" (x) could not be read"},
    {"FormatFlagAsBlob",
     [](SaveWriter& w) { w.blob("Is20221010ver", kBlob); },
     {{"Is20221010ver", "i:1"}, {"Is20221010ver.broken", "b:4 bytes"}, {"CoinCount", "i:29"}},
     "saved \"Is20221010ver\" (a blob of 4 bytes) could not be read"},
    // The described wipe of a save of an earlier format stays.
    {"FormatFlagZeroWipes",
     [](SaveWriter& w) { w.i("Is20221010ver", 0); },
     {{"Is20221010ver", "i:1"}, {"CoinCount", "i:0"}, {"GameLv", "i:1"}, {"RoleInfo", "s:1,1"}},
     "新号初始化"},
    {"CoinsNegative",
     [](SaveWriter& w) { w.i("CoinCount", -100); },
     {{"CoinCount", "i:0"}, {"GameLv", "i:3"}},
     "saved coin count -100 is below 0; starting from 0 coins"},
    {"CoinsNegativeAsText",
     [](SaveWriter& w) { w.s("CoinCount", "-1"); },
     {{"CoinCount", "i:0"}},
     "saved coin count -1 is below 0; starting from 0 coins"},
    {"CreationTimeAsBlob",
     [](SaveWriter& w) { w.blob("CreateTime", kBlob); },
     {{"CreateTime.broken", "b:4 bytes"}, {"CoinCount", "i:29"}, {"GameLv", "i:3"}},
     "saved \"CreateTime\" (a blob of 4 bytes) could not be read"},
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside the type. Without it
// a failing case would be printed as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileSavedValue : public ::testing::TestWithParam<ValueCase> {};

// Starts the game twice on one folder: the first run has to repair the value, the second has to
// find nothing left to repair.
TEST_P(HostileSavedValue, IsKeptAsideOnceAndTheRestStays) {
    const ValueCase& c = GetParam();
    Folder root(std::string("value-") + c.name);
    {
        // The inner block destroys the writer before the game opens the same database.
        SaveWriter w(root.path / "settings.db");
        // The healthy values go in first; the other way round they could cover the damaged one.
        w.healthy();
        c.write(w);
    }
    const Outcome r = run(flowArgs(root.path));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(c.logLine), std::string::npos) << r.err;
    const SaveOnDisk first = readSave(root.path / "settings.db");
    for (const auto& [key, value] : c.after) EXPECT_EQ(first.at(key), value) << key;

    // The next start reads a plain value: nothing more is set aside.
    const Outcome again = run(flowArgs(root.path));
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.err.find("could not be read"), std::string::npos) << again.err;
    const SaveOnDisk second = readSave(root.path / "settings.db");
    // Comparing the sets of names catches a second copy made under a new name. Where the value was
    // readable, as with -100 coins, both sets can be empty.
    EXPECT_EQ(brokenKeys(second), brokenKeys(first));
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores only. It also names the case's folder.
INSTANTIATE_TEST_SUITE_P(Cases, HostileSavedValue, ::testing::ValuesIn(kValues),
                         [](const auto& row) { return std::string(row.param.name); });

// Unlike a ValueCase, the value here can be read and is merely outside a table, so it is neither
// replaced nor copied aside.
struct RangeCase {
    const char* name;
    std::function<void(SaveWriter&)> write;
    int level;  // the chapter the battle plays
    const char* logLine;
    std::pair<const char*, const char*> keptOnDisk;
};

// Levels go to the nearer end of their range: 99 plays as 30, -4 as 1, magic level 9 as 5. Cases
// that leave GameLv alone expect chapter 3, the one healthy() saved.
const RangeCase kRanges[] = {
    {"ChapterAboveTheLast",
     [](SaveWriter& w) { w.i("GameLv", 9); },
     8,
     "saved chapter 9 is not in the level table; playing chapter 8",
     {"GameLv", "i:9"}},
    {"ChapterFarAboveTheLast",
     [](SaveWriter& w) { w.i("GameLv", 999); },
     8,
     "saved chapter 999 is not in the level table; playing chapter 8",
     {"GameLv", "i:999"}},
    {"RoleLevelAboveTheTable",
     [](SaveWriter& w) { w.s("RoleInfo", "1,99"); },
     3,
     "saved level 99 of role 1 is outside 1 to 30; playing level 30",
     {"RoleInfo", "s:1,99"}},
    {"RoleLevelBelowOne",
     [](SaveWriter& w) { w.s("RoleInfo", "1,-4"); },
     3,
     "saved level -4 of role 1 is outside 1 to 30; playing level 1",
     {"RoleInfo", "s:1,-4"}},
    {"RoleNotInTheTable",
     [](SaveWriter& w) { w.i("RoleId", 7); },
     3,
     "saved role 7 is not in the role table; playing role 1",
     {"RoleId", "i:7"}},
    {"MagicLevelAboveTheTable",
     [](SaveWriter& w) { w.s("MagicInfo", "1,9;2,1;3,1;4,1;5,1"); },
     3,
     "saved level 9 of magic 1 is outside 1 to 5; using level 5",
     {"MagicInfo", "s:1,9;2,1;3,1;4,1;5,1"}},
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

// A fixture takes one parameter type, so the range cases need their own.
class HostileSavedRange : public ::testing::TestWithParam<RangeCase> {};

// The battle really runs: enemies come, the hero has hit points (or has fallen: a result).
TEST_P(HostileSavedRange, IsPlayedAtTheNearestTableValueAndTheBattleCanEnd) {
    const RangeCase& c = GetParam();
    Folder root(std::string("range-") + c.name);
    {
        SaveWriter w(root.path / "settings.db");
        w.healthy();
        c.write(w);
    }
    const Outcome r = run({"--headless", "--bot", "--seed", "5", "--scene", "BattleScene", "--max-seconds",
                           "30", "--report", "-", "--data-dir", root.path.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(c.logLine), std::string::npos) << r.err;
    // The whole of standard output is parsed, so anything printed there besides the report fails
    // the test.
    const json report = json::parse(r.out);
    // Must stop the test on failure, because the next line takes element 0.
    ASSERT_EQ(report["battles"].size(), 1u);
    const json& b = report["battles"][0];
    EXPECT_EQ(b["level"], c.level);
    EXPECT_GT(b["spawned"].get<int>(), 0) << "the chapter has waves";
    EXPECT_GT(b["level_enemies"].get<int>(), 0);
    // No result is demanded, as the 30 seconds may run out mid-battle. A hero without hit points
    // passes only if the battle was reported as failed.
    EXPECT_TRUE(b["player_hp_end"].get<double>() > 0.0 || b["result"] == "Fail") << b.dump();
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
    // The save keeps what it had; only play uses the nearest value.
    const SaveOnDisk s = readSave(root.path / "settings.db");
    EXPECT_EQ(s.at(c.keptOnDisk.first), c.keptOnDisk.second);
    // No copy may appear, since a value beyond the tables was still readable.
    EXPECT_TRUE(brokenKeys(s).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileSavedRange, ::testing::ValuesIn(kRanges),
                         [](const auto& row) { return std::string(row.param.name); });

// A battle's coins are added to what the save holds, never to a negative count.
TEST(HostileSavedCoins, ABattlesCoinsAreAddedToACountThatIsNeverBelowZero) {
    struct Case {
        const char* name;
        long long saved;
        // The saved count raised to at least 0. With -100 saved and a payout of 40, the disk must
        // hold 40, not -60.
        int before;  // the count the battle's coins are added to
    };
    const Case cases[] = {{"Minus100", -100, 0},
                          {"Minus1", -1, 0},
                          {"Lowest", -2147483648LL, 0},
                          {"Zero", 0, 0},
                          {"TwentyNine", 29, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder root(std::string("coins-") + c.name);
        {
            SaveWriter w(root.path / "settings.db");
            w.healthy();
            // Replaces the count healthy() wrote, so it has to come after it.
            w.i("CoinCount", c.saved);
            w.i("GameLv", 1);
        }
        const Outcome r = run({"--headless", "--bot", "--seed", "1", "--scene", "BattleScene", "--battles",
                               "1", "--report", "-", "--data-dir", root.path.string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const json report = json::parse(r.out);
        ASSERT_EQ(report["battles"].size(), 1u);
        // The expected sum uses the payout the run itself reports, so the test does not depend on
        // how much a chapter pays.
        const int coins = report["battles"][0]["payout"].get<int>();  // picked up and the chapter's bonus
        // With a payout of 0 the check below would pass without showing that anything was added.
        ASSERT_GT(coins, 0);
        EXPECT_EQ(readSave(root.path / "settings.db").at("CoinCount"),
                  "i:" + std::to_string(c.before + coins));
    }
}

// A saved text of megabytes is kept aside whole, but only a short prefix of it reaches the log,
// the console and the loading screen's notice.
TEST(HostileSavedText, AHugeSavedTextIsKeptAsideButShownAndLoggedOnlyAsAPrefix) {
    struct Case {
        const char* key;
        std::string text;
        const char* logLine;
    };
    // 5 x 1048576 = 5242880 bytes, the size quoted in the expected log lines; change both
    // together.
    const std::size_t size = 5u << 20;
    // The first text is all digits, yet far too long for a number. The RoleInfo line starts at the
    // reason, because the faulty entry quoted there has to be shortened as well.
    const Case cases[] = {
        {"CoinCount", std::string(size, '7'),
         "saved \"CoinCount\" (7777777777777777777777777777777777777777... (5242880 bytes)) could not be "
         "read"},
        {"RoleInfo", "1," + std::string(size, 'x'),
         "could not be read (entry 1 \"1,xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
        {"CreateTime", std::string(size, 'z'),
         "saved \"CreateTime\" (zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz... (5242880 bytes)) could not be "
         "read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Folder root(std::string("huge-") + c.key);
        {
            SaveWriter w(root.path / "settings.db");
            w.healthy();
            w.s(c.key, c.text);
        }
        const Outcome r = run(flowArgs(root.path));
        // Failure messages are cut too, or a run that did log the text whole would flood the test
        // output with megabytes.
        ASSERT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
        EXPECT_NE(r.err.find(c.logLine), std::string::npos) << r.err.substr(0, 4000);
        EXPECT_NE(r.err.find("on screen: "), std::string::npos) << "the loading screen tells of it";
        // 64 KiB is an eightieth of the text: room for ordinary output, but never for one whole
        // copy.
        EXPECT_LT(r.err.size(), 64u * 1024) << "the console got the text whole";
        EXPECT_LT(fs::file_size(root.path / "game.log"), 64u * 1024) << "the log got the text whole";
        const json report = json::parse(r.out);
        // The report's error lines have a tighter limit of their own; an empty list passes.
        for (const auto& line : report["errors"]) EXPECT_LT(line.get<std::string>().size(), 1024u);
        // Compares the full text, so a copy cut short on its way to disk would fail.
        EXPECT_EQ(readSave(root.path / "settings.db").at(std::string(c.key) + ".broken"), "s:" + c.text)
            << "the text itself is kept";
    }
}

}  // namespace
