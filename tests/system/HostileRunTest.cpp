// A run of the executable with a broken Config.data, hostile arguments and signals: it ends
// (never spins or hangs), says why, exits with its code, and leaves the save as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "HostileProcess.h"
#include "support/VirtualDisplay.h"
#include "tablegen/TableBuild.h"

namespace {

using namespace hostile;
using nlohmann::json;

// A copy of the game installed beside its own assets folder, whose Config.data a case breaks.
struct Install {
    fs::path dir;
    fs::path exe;
    // The process id in the folder name keeps test runs going on at the same time apart, and what
    // an earlier run left under the same name is removed first. The Config folder is made but
    // stays empty, so a case without a packaged file needs no further step.
    explicit Install(const std::string& name)
        : dir(fs::path(HOSTILE_WORK_DIR) / ("install-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir / "assets" / "Config");
        exe = dir / "game";
        std::error_code ec;
        // The overload with an error code does not throw when no link can be made, for instance
        // because the work folder lies on another file system. The copy then takes its place, so
        // the game stands beside this folder's own assets either way.
        fs::create_hard_link(GAME_EXECUTABLE, exe, ec);
        if (ec) fs::copy_file(GAME_EXECUTABLE, exe);
    }
    ~Install() { fs::remove_all(dir); }
    fs::path config() const { return dir / "assets" / "Config" / "Config.data"; }
};

// One state of the packaged file, with the words added to the command line and the text the run
// must print about it.
struct ConfigCase {
    const char* name;
    // The packaged file's bytes; nullptr: no file at all.
    const char* bytes;
    // The length is given by hand because the bytes contain zeros: counted as a C string,
    // "\x10\x00..." would end after one byte. RandomBytes is 6 escaped bytes and the 7 letters of
    // "garbage", so 13.
    std::size_t size;
    std::vector<std::string> extra;
    const char* line;
};

// The cases without --lang expect the Chinese text; MissingInEnglish breaks the file in the same
// way and differs only in the language asked for.
constexpr const char* kMissing = "启动失败：无法复制游戏数据文件 Config.data，请重新安装游戏。";
constexpr const char* kBroken = "启动失败：游戏数据文件 Config.data 已损坏，请重新安装游戏。";

const ConfigCase kConfigs[] = {
    {"Missing", nullptr, 0, {}, kMissing},
    {"Empty", "", 0, {}, kBroken},
    {"RandomBytes", "\x13\x37\xfe\xff\x00\x01garbage", 13, {}, kBroken},
    {"NegativeLength", "\xff\xff\xff\xff", 4, {}, kBroken},
    {"EndsInsideATable", "\x10\x00\x00\x00\x05\x00\x00\x00\x01", 9, {}, kBroken},
    {"MissingInEnglish",
     nullptr,
     0,
     {"--lang", "en"},
     "Start-up failed: the game data file Config.data could not be copied. Please reinstall the game."},
    {"BrokenStraightToBattle",
     "\x10\x00\x00\x00\x05",
     5,
     {"--scene", "BattleScene"},
     "start-up failed: cannot load the data file"},
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure, where it would
// otherwise dump the raw bytes of the struct.
void PrintTo(const ConfigCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileConfigData : public ::testing::TestWithParam<ConfigCase> {};

// With --battles and no --max-seconds a run used to wait for ever at the stopped loading screen.
TEST_P(HostileConfigData, EndsTheRunWithTheLineAndKeepsTheSave) {
    const ConfigCase& c = GetParam();
    Install install(c.name);
    if (c.bytes)
        std::ofstream(install.config(), std::ios::binary)
            .write(c.bytes, static_cast<std::streamsize>(c.size));
    Folder data(std::string("config-") + c.name);
    SaveWriter(data.path / "settings.db").healthy();
    std::vector<std::string> args{"--headless", "--bot", "--battles",  "1",
                                  "--report",   "-",     "--data-dir", data.path.string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    RunOptions o;
    o.executable = install.exe.string();
    o.timeoutSeconds = 30;
    const Outcome r = run(args, o);
    ASSERT_FALSE(r.timedOut) << "the run never ended";
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    const json report = json::parse(r.out);
    EXPECT_TRUE(report["battles"].empty());
    EXPECT_FALSE(report["errors"].empty());
    const SaveOnDisk s = readSave(data.path / "settings.db");
    EXPECT_EQ(s.at("CoinCount"), "i:29");
    EXPECT_EQ(s.at("GameLv"), "i:3");
    EXPECT_EQ(s.at("RoleInfo"), "s:1,2");
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileConfigData, ::testing::ValuesIn(kConfigs),
                         [](const auto& row) { return std::string(row.param.name); });

// One row of a design table changed (or removed: `to` empty), the rest as shipped.
struct TableEdit {
    const char* file;  // "PlayerUpdateCfg.tsv"
    const char* from;  // the whole row as shipped
    const char* to;
};

// Config.data built by the game's own table builder from the shipped tables with one edit.
std::string tablesWith(const TableEdit& edit, const std::string& name) {
    const fs::path dir = fs::path(HOSTILE_WORK_DIR) / ("tables-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(DESIGN_TABLES_DIR, dir, fs::copy_options::recursive);
    const fs::path file = dir / edit.file;
    std::string text = readAll(file);
    const std::string from = std::string(edit.from) + "\n";
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << edit.file << " has no row \"" << edit.from << "\"";
    if (at != std::string::npos) text.replace(at, from.size(), *edit.to ? std::string(edit.to) + "\n" : "");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    const tablegen::BuildResult built = tablegen::buildTables(dir);
    fs::remove_all(dir);
    EXPECT_TRUE(built.errors.empty()) << built.errors.front();
    return built.bytes;
}

struct InconsistentCase {
    const char* name;
    TableEdit edit;
    std::vector<std::string> extra;
    const char* line;
    const char* problem;  // in the log: the first problem the checks found
};

// Files that read well but that the table checks refuse: before, each loaded and gave a battle
// that never ended (a hero without hit points), a level-up that never came or a level bar
// that ran past the table.
const InconsistentCase kInconsistent[] = {
    {"RoleWithoutItsFirstLevel",
     {"PlayerUpdateCfg.tsv", "1\t1\t100\t10\t0\t25", "9\t1\t100\t10\t0\t25"},
     {},
     kBroken,
     "PlayerUpdateCfg has no row for role 1 at Lv 1"},
    {"RoleWithoutItsFirstLevelStraightToBattle",
     {"PlayerUpdateCfg.tsv", "1\t1\t100\t10\t0\t25", "9\t1\t100\t10\t0\t25"},
     {"--scene", "BattleScene"},
     "start-up failed: cannot load the data file",
     "PlayerUpdateCfg has no row for role 1 at Lv 1"},
    {"SpecialSkillWithoutItsLevel",
     {"SpecialSkillUpdateCfg.tsv", "2\t1\t1\t10", ""},
     {},
     kBroken,
     "SpecialSkillUpdateCfg has no row for skill 2 at Lv 1"},
    {"BattleLevelNeedingNoExperience",
     {"BattleLvCfg.tsv", "3\t42", "3\t0"},
     {"--lang", "en"},
     "Start-up failed: the game data file Config.data is broken. Please reinstall the game.",
     "BattleLvCfg row 3 (ID 3), NeedExp: must be 1 or more"},
};

void PrintTo(const InconsistentCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileInconsistentTables : public ::testing::TestWithParam<InconsistentCase> {};

TEST_P(HostileInconsistentTables, AreRefusedAsABrokenFileAndKeepTheSave) {
    const InconsistentCase& c = GetParam();
    Install install(c.name);
    const std::string bytes = tablesWith(c.edit, c.name);
    ASSERT_FALSE(bytes.empty());
    std::ofstream(install.config(), std::ios::binary) << bytes;
    Folder data(std::string("tables-") + c.name);
    SaveWriter(data.path / "settings.db").healthy();
    std::vector<std::string> args{"--headless", "--bot", "--battles",  "1",
                                  "--report",   "-",     "--data-dir", data.path.string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    RunOptions o;
    o.executable = install.exe.string();
    o.timeoutSeconds = 30;
    const Outcome r = run(args, o);
    ASSERT_FALSE(r.timedOut) << "the run never ended";
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
    const json report = json::parse(r.out);
    EXPECT_TRUE(report["battles"].empty()) << report["battles"].dump();
    const SaveOnDisk s = readSave(data.path / "settings.db");
    EXPECT_EQ(s.at("CoinCount"), "i:29");
    EXPECT_EQ(s.at("GameLv"), "i:3");
    EXPECT_EQ(s.at("RoleInfo"), "s:1,2");
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileInconsistentTables, ::testing::ValuesIn(kInconsistent),
                         [](const auto& row) { return std::string(row.param.name); });

// Tables the checks accept but that give a hero no hit points at the start: the battle ends at
// once as lost (it used to go on for ever with the hero at 0), and the run goes on.
TEST(HostileTables, AHeroWithoutHitPointsLosesTheBattleAtOnce) {
    Install install("hero-without-hp");
    const std::string bytes = tablesWith(
        {"PlayerUpdateCfg.tsv", "1\t2\t107\t10.8\t2\t30", "1\t2\t0\t10.8\t2\t30"}, "hero-without-hp");
    ASSERT_FALSE(bytes.empty());
    std::ofstream(install.config(), std::ios::binary) << bytes;
    Folder data("hero-without-hp");
    SaveWriter(data.path / "settings.db").healthy();  // role 1 at level 2
    RunOptions o;
    o.executable = install.exe.string();
    o.timeoutSeconds = 60;
    const Outcome r = run({"--headless", "--bot", "--seed", "2", "--scene", "BattleScene", "--battles", "1",
                           "--max-seconds", "120", "--report", "-", "--data-dir", data.path.string()},
                          o);
    ASSERT_FALSE(r.timedOut) << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const json report = json::parse(r.out);
    ASSERT_EQ(report["battles"].size(), 1u) << r.err;
    const json& battle = report["battles"][0];
    EXPECT_EQ(battle["result"], "Fail");
    EXPECT_EQ(battle["player_hp_end"].get<double>(), 0.0);
    EXPECT_LT(battle["game_seconds"].get<double>(), 5.0) << "the battle went on with the hero fallen";
    EXPECT_EQ(battle["kills"], 0);
}

// One refused command line. The message may be just the part of the printed text that the case
// cares about.
struct ArgumentCase {
    const char* name;
    // "@DATA" stands for the case's data folder, whose path is known only once the test runs.
    std::vector<std::string> args;
    const char* message;
};

const ArgumentCase kArguments[] = {
    {"MissingValueBeforeAnOption",
     {"--scene", "--data-dir", "@DATA"},
     "--scene: needs a scene name, but the next word is the option --data-dir"},
    {"MissingValueAtTheEnd", {"--data-dir", "@DATA", "--report"}, "--report: needs a file name or -"},
    {"ZeroBattles",
     {"--battles", "0", "--data-dir", "@DATA"},
     "--battles: expected a whole number of battles from 1 to 1000000, got \"0\""},
    {"BattlesNoNumber",
     {"--battles", "abc", "--data-dir", "@DATA"},
     "--battles: expected a whole number of battles from 1 to 1000000, got \"abc\""},
    {"NegativeSeed",
     {"--seed", "-1", "--data-dir", "@DATA"},
     "--seed: expected a whole number from 0 to 18446744073709551615, got \"-1\""},
    {"SeedBeyond64Bits",
     {"--seed", "18446744073709551616", "--data-dir", "@DATA"},
     "--seed: expected a whole number from 0 to 18446744073709551615"},
    {"MaxSecondsNan",
     {"--max-seconds", "nan", "--data-dir", "@DATA"},
     "--max-seconds: expected a number of seconds, 0 or more, got \"nan\""},
    {"MaxSecondsInfinite",
     {"--max-seconds", "inf", "--data-dir", "@DATA"},
     "--max-seconds: expected a number of seconds, 0 or more, got \"inf\""},
    {"MaxSecondsNegative",
     {"--max-seconds", "-3", "--data-dir", "@DATA"},
     "--max-seconds: expected a number of seconds, 0 or more, got \"-3\""},
    {"EmptyDataDir", {"--data-dir", ""}, "--data-dir: needs a folder"},
    {"EmptyReport", {"--report", "", "--data-dir", "@DATA"}, "--report: needs a file name or -"},
    {"UnknownLanguage", {"--lang", "fr", "--data-dir", "@DATA"}, "--lang"},
    {"WindowSizeNoSize",
     {"--window", "big", "--data-dir", "@DATA"},
     "--window: expected a size WIDTHxHEIGHT, each from 64 to 16384, such as 1280x720, got \"big\""},
    {"WindowSizeTooSmall",
     {"--window", "10x10", "--data-dir", "@DATA"},
     "--window: expected a size WIDTHxHEIGHT"},
    {"ScreenshotIntoNoFolder",
     {"--screenshot", "@DATA/no/such/folder/shot.png", "--data-dir", "@DATA"},
     "--screenshot: the folder"},
};

void PrintTo(const ArgumentCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(HostileArguments, AreRefusedWithAPlainMessageAndTouchNothing) {
    const ArgumentCase& c = GetParam();
    Folder root(std::string("args-") + c.name);
    const fs::path data = root.path / "data";
    fs::create_directories(data);
    {
        SaveWriter w(data / "settings.db");
        w.healthy();
        // Moves the rows from SQLite's write-ahead log into settings.db and empties the log, so
        // the bytes read below hold the whole save. The writer's scope ends before the snapshot is
        // taken, so its connection is not at work while files are listed and compared.
        w.db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    const std::string saveBefore = readAll(data / "settings.db");
    std::vector<fs::path> before;
    for (const auto& e : fs::directory_iterator(data)) before.push_back(e.path());
    // A screenshot needs a window: that case is refused before any window opens.
    std::vector<std::string> args;
    // Only the first word of the case is looked at, so a --screenshot or --window case has to
    // begin with that option to be run without --headless.
    if (c.args.front() != "--screenshot" && c.args.front() != "--window") args.push_back("--headless");
    for (std::string a : c.args) {
        // Replaces the 5 characters of "@DATA" wherever they stand in the word, so
        // "@DATA/no/such/folder/shot.png" becomes a path below the real data folder. Words without
        // the mark pass through unchanged.
        if (const auto at = a.find("@DATA"); at != std::string::npos) a.replace(at, 5, data.string());
        args.push_back(a);
    }
    // The default data folder (where a --data-dir "" would lead) must stay untouched too.
    const fs::path xdg = root.path / "xdg";
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    // The variable is set just for this run and removed right after it, before any check can leave
    // the test, so later tests in the process do not inherit it.
    const Outcome r = run(args);
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(fs::exists(xdg)) << "the default data folder was touched";
    // Refused arguments end with 2, which sets them apart from the 1 of a start that failed on its
    // data file.
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    // Nothing is written before the arguments are good: no log, no lock, the save as it was.
    std::vector<fs::path> after;
    for (const auto& e : fs::directory_iterator(data)) after.push_back(e.path());
    // A directory iterator promises no order, so both lists are sorted before they are compared.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(readAll(data / "settings.db"), saveBefore);
    // Opening the database comes last, because SQLite may create side files next to it, and these
    // would show up in the listing above.
    const SaveOnDisk s = readSave(data / "settings.db");
    EXPECT_EQ(s.at("CoinCount"), "i:29");
    EXPECT_EQ(s.at("GameLv"), "i:3");
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileArguments, ::testing::ValuesIn(kArguments),
                         [](const auto& row) { return std::string(row.param.name); });

// The parameter is the signal's number.
class HostileSignals : public ::testing::TestWithParam<int> {};

// A signal in the middle of a battle ends a headless run as closing the window ends a windowed
// one: the report is written and the save stays. The game-time limit is far beyond any run
// (frame statistics never grow with it).
TEST_P(HostileSignals, EndAHeadlessRunWithItsReport) {
    const int sig = GetParam();
    Folder root(std::string("signal-") + std::to_string(sig));
    SaveWriter(root.path / "settings.db").healthy();
    RunOptions o;
    o.signal = sig;
    // Ties the signal to this line of the run's output, so it arrives when a battle has been
    // loaded. Sent earlier, it could end the run before there is a battle to report.
    o.signalWhenSeen = "scene BattleScene loaded";
    o.timeoutSeconds = 60;
    const Outcome r = run({"--headless", "--bot", "--seed", "6", "--max-seconds", "1e8", "--report",
                           (root.path / "report.json").string(), "--data-dir", root.path.string()},
                          o);
    ASSERT_FALSE(r.timedOut) << r.err;
    // Both checks are needed: by default SIGINT and SIGTERM kill a process, so no killing signal
    // together with exit code 0 shows that the run caught it and left by itself.
    EXPECT_EQ(r.killedBy, 0);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(sig == SIGINT ? "stopping on signal SIGINT" : "stopping on signal SIGTERM"),
              std::string::npos)
        << r.err;
    const json report = json::parse(readAll(root.path / "report.json"));
    EXPECT_GT(report["frames"].get<int>(), 0);
    // Must hold before the next line, since indexing a constant JSON array past its end is
    // undefined.
    ASSERT_EQ(report["battles"].size(), 1u);
    EXPECT_EQ(report["battles"][0]["result"], "Unfinished");
    // The report holds plain numbers, unlike the tagged text that readSave returns. Checking both
    // shows that the report and the file agree.
    EXPECT_EQ(report["save"]["CoinCount"], 29);
    EXPECT_EQ(report["save"]["GameLv"], 3);
    EXPECT_EQ(readSave(root.path / "settings.db").at("CoinCount"), "i:29");
}

INSTANTIATE_TEST_SUITE_P(Signals, HostileSignals, ::testing::Values(SIGINT, SIGTERM), [](const auto& row) {
    return std::string(row.param == SIGINT ? "SIGINT" : "SIGTERM");
});

}  // namespace

namespace {

using namespace hostile;

// A screenshot that cannot be written (a folder stands at its path) ends the windowed run
// with an error instead of waiting for ever for a file that never comes.
TEST(HostileWindowedRun, AScreenshotThatCannotBeWrittenEndsTheRun) {
    REQUIRE_VIRTUAL_DISPLAY();
    Folder root("screenshot-blocked");
    const fs::path shot = root.path / "shot.png";
    fs::create_directories(shot);
    RunOptions o;
    o.timeoutSeconds = 60;
    o.windowed = true;
    const Outcome r = run({"--fixed-frames", "--seed", "1", "--screenshot", shot.string(), "--screenshot-at",
                           "0.5", "--data-dir", (root.path / "data").string()},
                          o);
    ASSERT_FALSE(r.timedOut) << r.err;
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("screenshot " + shot.string() + " was not taken"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_directory(shot));
}

}  // namespace

namespace {

using namespace hostile;

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const fs::path& file) {
    const std::string b = readAll(file);
    if (b.size() < 24) return {0, 0};
    // Each byte goes through unsigned char because plain char may be signed. A width of 450 is
    // stored as 00 00 01 C2, which gives 256 + 194; with a signed C2 the result would be -62.
    const auto be = [&](std::size_t at) {
        return (static_cast<unsigned char>(b[at]) << 24) | (static_cast<unsigned char>(b[at + 1]) << 16) |
               (static_cast<unsigned char>(b[at + 2]) << 8) | static_cast<unsigned char>(b[at + 3]);
    };
    return {be(16), be(20)};
}

struct WindowCase {
    const char* name;
    const char* window;  // --window, on a screen of 1280x800
    // The size the window must really get, measured on the screenshot.
    std::pair<int, int> opened;
    const char* line;
};

const WindowCase kWindows[] = {
    {"UprightAsksToTurnTheDevice",
     "450x750",
     {450, 750},
     "the window is upright (450x750): asking to turn the device"},
    {"LargerThanTheScreenIsShrunk",
     "1600x900",
     {1152, 648},
     "the screen's usable area is 1280x800: the window opens at 1152x648 instead of 1600x900"},
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(HostileWindow, OpensToFitAndAnUprightOneAsksToTurn) {
    const WindowCase& c = GetParam();
    REQUIRE_VIRTUAL_DISPLAY();
    Folder root(std::string("window-") + c.name);
    const fs::path shot = root.path / "shot.png";
    RunOptions o;
    o.timeoutSeconds = 60;
    o.windowed = true;
    const Outcome r = run({"--fixed-frames", "--seed", "1", "--window", c.window, "--screenshot",
                           shot.string(), "--data-dir", (root.path / "data").string()},
                          o);
    ASSERT_FALSE(r.timedOut) << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    EXPECT_EQ(pngSize(shot), c.opened);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileWindow, ::testing::ValuesIn(kWindows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
