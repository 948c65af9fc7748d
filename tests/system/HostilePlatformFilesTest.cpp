// Each platform file broken as a hostile user would break it (random bytes, empty, null,
// wrong types, a folder in its place), after an earlier login. The player must still get in:
// the broken file is kept aside, a fresh default takes its place, the step goes on, and a
// short line in the player's language says what happened. Coins and levels stay.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "HostileProcess.h"

namespace {

using namespace hostile;
using nlohmann::json;

// Goes into both the account and the token file, so the two agree on one login before either is
// broken.
constexpr const char* kOpenid = "0123456789abcdef0123456789abcdef";

// RandomBytes and Empty do not parse as JSON at all; Null and WrongTypes parse but hold the wrong
// shape, so a check for syntax alone would let them through. Folder and Fifo are not regular
// files.
enum class Breakage { RandomBytes, Empty, Null, WrongTypes, Folder, Fifo };

// One row is one run of the game. The name becomes both the test's suffix and part of its folder's
// name, so it must be unique and hold only letters, digits and underscores, as GoogleTest demands.
struct PlatformFileCase {
    const char* name;
    const char* file;
    Breakage breakage;
    const char* lang;
    const char* line;
};

// These texts are searched for as they stand in the run's log, so a change to the game's wording,
// even in punctuation, has to be made here too.
constexpr const char* kAccountCN = "TapTap 账号文件已损坏，已另存为 taptap_account.json.broken，请重新登录。";
constexpr const char* kTokenCN = "登录记录已损坏，已另存为 taptap_token.json.broken，请重新登录。";
constexpr const char* kKitCN = "防沉迷设置文件已损坏，已另存为 anti_addiction.json.broken 并恢复默认设置。";

const PlatformFileCase kCases[] = {
    {"AccountRandomBytes", "taptap_account.json", Breakage::RandomBytes, "cn", kAccountCN},
    {"AccountEmpty", "taptap_account.json", Breakage::Empty, "cn", kAccountCN},
    {"AccountNull", "taptap_account.json", Breakage::Null, "cn", kAccountCN},
    {"AccountWrongTypes", "taptap_account.json", Breakage::WrongTypes, "cn", kAccountCN},
    {"AccountFolder", "taptap_account.json", Breakage::Folder, "cn", kAccountCN},
    {"AccountRandomBytesEnglish", "taptap_account.json", Breakage::RandomBytes, "en",
     "The TapTap account file was broken; it was kept as taptap_account.json.broken. Please log in again."},
    {"TokenRandomBytes", "taptap_token.json", Breakage::RandomBytes, "cn", kTokenCN},
    {"TokenWrongTypes", "taptap_token.json", Breakage::WrongTypes, "cn", kTokenCN},
    {"TokenFolder", "taptap_token.json", Breakage::Folder, "cn", kTokenCN},
    {"KitRandomBytes", "anti_addiction.json", Breakage::RandomBytes, "cn", kKitCN},
    {"KitEmpty", "anti_addiction.json", Breakage::Empty, "cn", kKitCN},
    {"KitNull", "anti_addiction.json", Breakage::Null, "cn", kKitCN},
    {"KitWrongTypes", "anti_addiction.json", Breakage::WrongTypes, "cn", kKitCN},
    {"KitFolder", "anti_addiction.json", Breakage::Folder, "cn", kKitCN},
    // Opening a FIFO to read waits for a writer that never comes: it used to hold the loading
    // screen for ever.
    {"KitFifo", "anti_addiction.json", Breakage::Fifo, "cn", kKitCN},
    {"AccountFifo", "taptap_account.json", Breakage::Fifo, "cn", kAccountCN},
    {"TokenFifo", "taptap_token.json", Breakage::Fifo, "cn", kTokenCN},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; without it a failure would print the row as raw bytes.
void PrintTo(const PlatformFileCase& c, std::ostream* os) {
    *os << c.name;
}

// Removes the intact file first, because neither a folder nor a FIFO can be created under a name
// that is taken.
void breakFile(const fs::path& path, Breakage b) {
    fs::remove(path);
    const std::string name = path.filename().string();
    switch (b) {
        case Breakage::RandomBytes:
            // The length is given because the bytes contain a zero: 5 bytes up to and including
            // \x01 plus the 7 of "garbage" make 12. Without it the string would end after the
            // first two bytes.
            std::ofstream(path, std::ios::binary) << std::string("\x89\xff\x00{\x01garbage", 12);
            break;
        case Breakage::Empty:
            // The braces matter: with parentheses this statement would declare a new variable
            // called path and create no file.
            std::ofstream{path};
            break;
        case Breakage::Null:
            std::ofstream(path) << "null";
            break;
        case Breakage::WrongTypes:
            // Valid JSON objects with the file's own keys but values of other types, such as "yes"
            // where a healthy file has true.
            if (name == "anti_addiction.json")
                std::ofstream(path) << R"({"realNameVerified": "yes", "adult": 1})";
            else if (name == "taptap_token.json")
                std::ofstream(path) << R"({"access_token": 42, "openid": ["x"]})";
            else
                std::ofstream(path) << R"({"openid": 5, "name": false})";
            break;
        case Breakage::Folder:
            fs::create_directories(path / "inside");
            break;
        case Breakage::Fifo:
            ::mkfifo(path.c_str(), 0600);
            break;
    }
}

class HostilePlatformFile : public ::testing::TestWithParam<PlatformFileCase> {};

// Lays out a healthy save and the three files of a finished login, breaks just one of them, then
// plays one run. The other two stay intact, so the expected line can only come from the file under
// test.
TEST_P(HostilePlatformFile, IsKeptAsideReplacedAndThePlayerGetsIn) {
    const PlatformFileCase& c = GetParam();
    Folder root(std::string("platform-") + c.name);
    SaveWriter(root.path / "settings.db").healthy();
    // An earlier start logged in and passed the anti-addiction check.
    std::ofstream(root.path / "taptap_account.json")
        << json{{"openid", kOpenid}, {"name", "TapPlayer-0123"}}.dump();
    std::ofstream(root.path / "taptap_token.json")
        << json{{"access_token", std::string(40, 'a')}, {"openid", kOpenid}}.dump();
    std::ofstream(root.path / "anti_addiction.json") << R"({"realNameVerified": true, "adult": true})";
    const fs::path file = root.path / c.file;
    breakFile(file, c.breakage);
    // Taken after the breaking and before the run, to compare with the copy kept aside. A folder
    // has no bytes to read, and opening a FIFO here would make the test itself wait for a writer.
    const std::string before = fs::is_regular_file(file) ? readAll(file) : std::string();

    RunOptions o;
    // A run held at a FIFO never gets through its 20 game seconds; the limit ends it, and the test
    // reports a timeout instead of hanging.
    o.timeoutSeconds = 60;
    const Outcome r = run({"--headless", "--bot", "--seed", "3", "--lang", c.lang, "--max-seconds", "20",
                           "--report", "-", "--data-dir", root.path.string()},
                          o);
    ASSERT_FALSE(r.timedOut) << "the run was held\n" << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(std::string("on screen: ") + c.line), std::string::npos) << r.err;
    const json report = json::parse(r.out);
    // Has to stop the test when it fails: report is const, and indexing a const json array past
    // its end is undefined behaviour.
    ASSERT_GE(report["scenes"].size(), 2u) << report["scenes"].dump();
    EXPECT_EQ(report["scenes"][1], "HomeScene") << "the player got past the loading screen";
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
    // The healthy save starts at 29 coins and level 3. The bot may play on and earn more, so these
    // are lower bounds.
    EXPECT_GE(report["save"]["CoinCount"].get<int>(), 29);
    EXPECT_GE(report["save"]["GameLv"].get<int>(), 3);

    // The broken file is kept as it was; a readable one stands in its place.
    const fs::path kept = root.path / (std::string(c.file) + ".broken");
    // The inner folder shows that the original was moved rather than a new one made. The FIFO is
    // only looked at through its status, never opened.
    if (c.breakage == Breakage::Folder)
        EXPECT_TRUE(fs::is_directory(kept / "inside"));
    else if (c.breakage == Breakage::Fifo)
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(kept)));
    else
        EXPECT_EQ(readAll(kept), before);
    // Parsing alone would not be enough, since the text null is valid JSON too; only an object
    // counts as a usable replacement.
    EXPECT_TRUE(json::parse(readAll(file)).is_object()) << readAll(file);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostilePlatformFile, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct TwiceCase {
    const char* name;
    const char* file;
    const char* secondLine;  // shown at the second start
};

// The numbering starts at the second copy: the first is kept as .broken, the next as .broken.2.
const TwiceCase kTwice[] = {
    {"Kit", "anti_addiction.json",
     "防沉迷设置文件已损坏，已另存为 anti_addiction.json.broken.2 并恢复默认设置。"},
    {"Account", "taptap_account.json",
     "TapTap 账号文件已损坏，已另存为 taptap_account.json.broken.2，请重新登录。"},
    {"Token", "taptap_token.json", "登录记录已损坏，已另存为 taptap_token.json.broken.2，请重新登录。"},
};

void PrintTo(const TwiceCase& c, std::ostream* os) {
    *os << c.name;
}

class HostilePlatformFileTwice : public ::testing::TestWithParam<TwiceCase> {};

// Broken again at a later start: the second copy takes the next free name and the first copy
// stays as it was, so neither breakage is lost.
TEST_P(HostilePlatformFileTwice, KeepsEveryBrokenCopy) {
    const TwiceCase& c = GetParam();
    Folder root(std::string("platform-twice-") + c.name);
    SaveWriter(root.path / "settings.db").healthy();
    std::ofstream(root.path / "taptap_account.json")
        << json{{"openid", kOpenid}, {"name", "TapPlayer-0123"}}.dump();
    std::ofstream(root.path / "taptap_token.json")
        << json{{"access_token", std::string(40, 'a')}, {"openid", kOpenid}}.dump();
    std::ofstream(root.path / "anti_addiction.json") << R"({"realNameVerified": true, "adult": true})";
    const fs::path file = root.path / c.file;
    // The two contents differ, so the checks at the end notice a second copy that overwrote the
    // first or copies that changed places.
    const std::string first = "broken at the first start \x01\xff", second = "and again at the second \x02";
    // Both starts share one data folder. The second breaks the default file that the first start
    // put in place, while the first .broken copy still occupies its name.
    for (int start = 1; start <= 2; ++start) {
        const std::string& bytes = start == 1 ? first : second;
        fs::remove(file);
        std::ofstream(file, std::ios::binary) << bytes;
        // No --lang is passed, so the Chinese lines in the table also rely on Chinese being the
        // default language.
        const Outcome r = run({"--headless", "--bot", "--seed", "3", "--max-seconds", "20", "--report", "-",
                               "--data-dir", root.path.string()});
        ASSERT_FALSE(r.timedOut) << r.err;
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Only the second start names .broken.2; the line of a first breakage is covered by the
        // single-start cases above.
        if (start == 2) {
            EXPECT_NE(r.err.find(std::string("on screen: ") + c.secondLine), std::string::npos) << r.err;
        }
        EXPECT_TRUE(json::parse(readAll(file)).is_object()) << "a readable file took its place";
    }
    EXPECT_EQ(readAll(root.path / (std::string(c.file) + ".broken")), first);
    EXPECT_EQ(readAll(root.path / (std::string(c.file) + ".broken.2")), second);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostilePlatformFileTwice, ::testing::ValuesIn(kTwice),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
