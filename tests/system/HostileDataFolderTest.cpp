// The data folder and the save as a hostile user leaves them: unwritable, missing, too long,
// held by another program or by a second copy of the game. Each case must end with a clear
// line and the exit code, never an abort, and leave the coins and levels as they were.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HostileProcess.h"

namespace {

using namespace hostile;
using nlohmann::json;

constexpr const char* kFolderCN = "启动失败：无法写入游戏数据目录，请检查存储空间与权限。";
constexpr const char* kFolderEN =
    "Start-up failed: the game's data folder cannot be written. Check the free space and the folder's "
    "permissions.";
constexpr const char* kSaveReadOnlyCN = "启动失败：存档无法写入，存档未被改动。请检查存储空间与权限。";
constexpr const char* kSaveBusyCN =
    "启动失败：存档正被另一个程序使用，存档未被改动。请关闭该程序后重新启动游戏。";
constexpr const char* kInUseCN = "启动失败：另一个游戏窗口正在使用此数据目录。请关闭它后重新启动游戏。";

void expectSaveAsWritten(const fs::path& db) {
    const SaveOnDisk s = readSave(db);
    EXPECT_EQ(s.at("CoinCount"), "i:29");
    EXPECT_EQ(s.at("GameLv"), "i:3");
    EXPECT_EQ(s.at("RoleInfo"), "s:1,2");
    EXPECT_EQ(s.at("MagicInfo"), "s:1,2;2,1;3,1;4,1;5,1");
    for (const auto& [key, value] : s.values) EXPECT_EQ(key.find(".broken"), std::string::npos) << key;
}

void makeReadOnly(const fs::path& dir) {
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
}

struct FolderCase {
    const char* name;
    bool needsPermissions;
    // Lays out the case under root; returns the --data-dir and the save to check afterwards.
    std::pair<fs::path, fs::path> (*lay)(const fs::path& root);
    std::vector<std::string> extra;
    int exitCode;
    const char* line;  // in the log on stderr
};

std::pair<fs::path, fs::path> savedIn(const fs::path& dir) {
    fs::create_directories(dir);
    SaveWriter(dir / "settings.db").healthy();
    return {dir, dir / "settings.db"};
}

const FolderCase kFolders[] = {
    {"ReadOnlyFolderHoldingASave",
     true,
     [](const fs::path& root) {
         auto r = savedIn(root / "data");
         makeReadOnly(r.first);
         return r;
     },
     {},
     1,
     kFolderCN},
    {"ReadOnlyFolderInEnglish",
     true,
     [](const fs::path& root) {
         auto r = savedIn(root / "data");
         makeReadOnly(r.first);
         return r;
     },
     {"--lang", "en"},
     1,
     kFolderEN},
    // Everything but the save's own folder can be written.
    {"ReadOnlyFolderOfAnEarlierRun",
     true,
     [](const fs::path& root) {
         auto r = savedIn(root / "data");
         std::ofstream(r.first / "game.lock") << "1\n";
         fs::create_directories(r.first / "Config");
         std::ofstream(r.first / "Config" / "Config.data") << "an older copy";
         makeReadOnly(r.first);
         return r;
     },
     {},
     1,
     kSaveReadOnlyCN},
    {"ReadOnlySaveFile",
     true,
     [](const fs::path& root) {
         auto r = savedIn(root / "data");
         SQLite::Database(r.second.string(), SQLite::OPEN_READWRITE).exec("PRAGMA wal_checkpoint(TRUNCATE)");
         fs::permissions(r.second, fs::perms::owner_read);
         return r;
     },
     {},
     1,
     kSaveReadOnlyCN},
    {"SubFolderOfAReadOnlyFolder",
     true,
     [](const fs::path& root) {
         auto r = savedIn(root / "parent");
         makeReadOnly(r.first);
         return std::make_pair(r.first / "sub", r.second);
     },
     {},
     1,
     kFolderCN},
    {"NameTooLong",
     false,
     [](const fs::path& root) {
         auto r = savedIn(root / "data");
         return std::make_pair(root / std::string(300, 'x'), r.second);
     },
     {},
     1,
     kFolderCN},
    {"UnderAPlainFile",
     false,
     [](const fs::path& root) {
         auto r = savedIn(root / "data");
         std::ofstream(root / "plain") << "a file, not a folder";
         return std::make_pair(root / "plain" / "data", r.second);
     },
     {},
     1,
     kFolderCN},
    {"ReadOnlyFolderStraightToBattle",
     true,
     [](const fs::path& root) {
         auto r = savedIn(root / "data");
         makeReadOnly(r.first);
         return r;
     },
     {"--scene", "BattleScene"},
     1,
     "start-up failed: the data folder"},
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileDataFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(HostileDataFolder, EndsWithALineAndKeepsTheSave) {
    const FolderCase& c = GetParam();
    if (c.needsPermissions && !permissionsHold()) GTEST_SKIP() << "permission bits do not bind here";
    Folder root(std::string("folder-") + c.name);
    const auto [dataDir, save] = c.lay(root.path);
    std::vector<std::string> args{"--headless", "--bot", "--battles",  "1",
                                  "--report",   "-",     "--data-dir", dataDir.string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    RunOptions o;
    o.honourPermissions = true;
    o.timeoutSeconds = 60;
    const Outcome r = run(args, o);
    ASSERT_FALSE(r.timedOut) << "the run never ended\n" << r.err;
    EXPECT_EQ(r.killedBy, 0) << r.err;
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    const json report = json::parse(r.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << "the report is still written\n" << r.out;
    EXPECT_TRUE(report["battles"].empty());
    root.makeWritable();
    expectSaveAsWritten(save);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileDataFolder, ::testing::ValuesIn(kFolders),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace

namespace {

using namespace hostile;

std::vector<std::string> flowArgs(const fs::path& data, const std::string& report = "-") {
    return {"--headless", "--bot",    "--seed", "7",          "--max-seconds",
            "4",          "--report", report,   "--data-dir", data.string()};
}

// Another program holds the save: the game waits a while, then says so and leaves the file;
// once the other program lets go, the same save plays on.
TEST(HostileSave, ASaveAnotherProgramHoldsIsLeftAsItIsAndPlaysOnLater) {
    Folder root("busy");
    SaveWriter(root.path / "settings.db").healthy();
    {
        SQLite::Database other((root.path / "settings.db").string(), SQLite::OPEN_READWRITE);
        other.exec("PRAGMA locking_mode=EXCLUSIVE");
        other.exec("BEGIN EXCLUSIVE");
        other.exec("UPDATE settings SET ivalue = ivalue WHERE key = 'CoinCount'");
        const Outcome r = run(flowArgs(root.path));
        ASSERT_FALSE(r.timedOut) << r.err;
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find(kSaveBusyCN), std::string::npos) << r.err;
        EXPECT_GE(r.seconds, 1.5) << "it waited for the other program first";
        other.exec("COMMIT");
    }
    EXPECT_FALSE(fs::exists(root.path / "settings.db.broken")) << "a busy save is not broken";
    expectSaveAsWritten(root.path / "settings.db");
    const Outcome again = run(flowArgs(root.path));
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const json report = json::parse(again.out);
    EXPECT_EQ(report["save"]["CoinCount"], 29);
    EXPECT_EQ(report["save"]["GameLv"], 3);
}

// Two copies of the game on one data folder: the second says so at once and touches nothing
// (not even the first one's log); the first plays on and keeps its coins.
TEST(HostileSave, ASecondCopyOnTheSameFolderIsToldAndTouchesNothing) {
    Folder root("second-copy");
    SaveWriter(root.path / "settings.db").healthy();
    std::atomic<bool> release{false};
    Outcome first;
    std::thread firstCopy([&] {
        RunOptions o;
        o.signal = SIGTERM;
        o.signalWhenRaised = &release;
        first = run({"--headless", "--bot", "--seed", "2", "--report", (root.path / "first.json").string(),
                     "--data-dir", root.path.string()},
                    o);
    });
    // The first copy holds the folder once its lock file names it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (readAll(root.path / "game.lock").empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Outcome second = run(flowArgs(root.path, (root.path / "second.json").string()));
    // The first copy goes on playing: it is stopped once it has come home from two battles, so
    // what it saved meanwhile does not depend on how busy the machine is.
    const auto homes = [&] {
        const std::string log = readAll(root.path / "game.log");
        int n = 0;
        for (std::size_t at = log.find("scene HomeScene loaded"); at != std::string::npos;
             at = log.find("scene HomeScene loaded", at + 1))
            ++n;
        return n;
    };
    const auto playDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (homes() < 3 && std::chrono::steady_clock::now() < playDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release = true;
    firstCopy.join();
    const std::string firstLog = readAll(root.path / "game.log");

    EXPECT_EQ(second.exitCode, 1) << second.err;
    EXPECT_NE(second.err.find(kInUseCN), std::string::npos) << second.err;
    EXPECT_LT(second.seconds, 10.0);
    EXPECT_NE(firstLog.find("start: seed 2"), std::string::npos) << "the first copy's log is intact";
    EXPECT_EQ(firstLog.find("start: seed 7"), std::string::npos);

    EXPECT_EQ(first.exitCode, 0) << first.err;
    const json report = json::parse(readAll(root.path / "first.json"));
    EXPECT_GE(report["save"]["CoinCount"].get<int>(), 29);
    EXPECT_GE(report["save"]["GameLv"].get<int>(), 3);
    const json secondReport = json::parse(readAll(root.path / "second.json"));
    EXPECT_TRUE(secondReport["save"].empty()) << "the second copy never opened the save";
}

// A save that is not a database at all (here a folder in its place) is the one case that is
// set aside, and the game starts a new save and says so.
TEST(HostileSave, OnlyWhatIsNoDatabaseIsSetAside) {
    Folder root("not-a-db");
    fs::create_directories(root.path / "settings.db" / "inside");
    const Outcome r = run(flowArgs(root.path));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("on screen: 存档无法读取，已另存为 settings.db.broken 并开始新的存档。"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::is_directory(root.path / "settings.db.broken" / "inside"));
    EXPECT_EQ(json::parse(r.out)["save"]["CoinCount"], 0);
}

}  // namespace
