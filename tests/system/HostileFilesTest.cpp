// What a run leaves in the data folder and where its report goes, with the odd files a hostile
// user puts there: a report that cannot be written fails the run; no temporary file outlives a
// start; the last run's log is kept; the events file stays bounded; a FIFO or a link in a
// file's place never holds the game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "HostileProcess.h"

namespace {

using namespace hostile;
using nlohmann::json;

std::vector<std::string> shortRun(const fs::path& data, const std::string& seed = "4",
                                  const std::string& report = "-") {
    return {"--headless", "--bot",    "--seed", seed,         "--max-seconds",
            "3",          "--report", report,   "--data-dir", data.string()};
}

struct ReportCase {
    const char* name;
    RunOptions::Stdout to;
    const char* report;  // "-", or a name in the data folder
    const char* line;
};

const ReportCase kReports[] = {
    {"StdoutClosed", RunOptions::Stdout::Closed, "-",
     "cannot write the report to stdout: it was closed when the game started"},
    {"StdoutFull", RunOptions::Stdout::DevFull, "-",
     "cannot write the report to stdout: No space left on device"},
    {"StdoutPipeWithoutReader", RunOptions::Stdout::PipeWithoutReader, "-",
     "cannot write the report to stdout: Broken pipe"},
    {"FileWhereAFolderStands", RunOptions::Stdout::Captured, "report-folder", "cannot write the report"},
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileReport : public ::testing::TestWithParam<ReportCase> {};

// The run itself went well, but nobody can read what it did: exit 1, the line says why, the
// save is as the run left it.
TEST_P(HostileReport, ThatCannotBeWrittenFailsTheRun) {
    const ReportCase& c = GetParam();
    Folder root(std::string("report-") + c.name);
    SaveWriter(root.path / "settings.db").healthy();
    std::string report = c.report;
    if (report != "-") {
        fs::create_directories(root.path / report);
        report = (root.path / report).string();
    }
    RunOptions o;
    o.stdoutTo = c.to;
    o.timeoutSeconds = 60;
    const Outcome r = run(shortRun(root.path, "4", report), o);
    ASSERT_FALSE(r.timedOut) << r.err;
    EXPECT_EQ(r.killedBy, 0) << "ended by a signal instead of an exit";
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    // The report never landed in another file (a closed stdout's slot is the next file opened).
    EXPECT_EQ(readAll(root.path / "game.log").find("\"state_hash\""), std::string::npos);
    EXPECT_EQ(readAll(root.path / "game.lock").find("\"state_hash\""), std::string::npos);
    EXPECT_EQ(readSave(root.path / "settings.db").at("CoinCount"), "i:29");
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileReport, ::testing::ValuesIn(kReports),
                         [](const auto& row) { return std::string(row.param.name); });

// Temporary files of writes that an earlier run never finished go at the next start; files
// that merely look alike stay.
TEST(HostileLeftovers, TemporaryFilesOfUnfinishedWritesGoAtTheNextStart) {
    Folder root("leftovers");
    SaveWriter(root.path / "settings.db").healthy();
    fs::create_directories(root.path / "Config");
    const struct {
        const char* file;
        bool removed;
    } kFiles[] = {
        {"Config/Config.data.tmp4242", true},
        {"Config/Config.data.tmp1", true},
        {"anti_addiction.json.tmp777", true},
        {"taptap_token.json.tmp31337", true},
        {"Config/Config.data.tmp", false},
        {"Config/Config.data.tmp12a", false},
        {"notes.tmp5.txt", false},
        {".tmp123", false},
    };
    for (const auto& f : kFiles) std::ofstream(root.path / f.file) << "half a write";
    const Outcome r = run(shortRun(root.path));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const auto& f : kFiles) EXPECT_EQ(fs::exists(root.path / f.file), !f.removed) << f.file;
}

// A start on a full disk fails at staging the data file, and leaves no half-written copy
// behind: before, each such start left one more Config.data.tmp<pid>.
TEST(HostileLeftovers, AStartThatFailsOnAFullDiskLeavesNoTemporaryFile) {
    Folder root("full-disk");
    SaveWriter(root.path / "settings.db").healthy();
    RunOptions o;
    o.fileSizeLimit = 8192;  // less than Config.data
    o.timeoutSeconds = 60;
    for (int start = 0; start < 2; ++start) {
        const Outcome r = run(shortRun(root.path), o);
        ASSERT_FALSE(r.timedOut) << r.err;
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("启动失败：无法写入游戏数据目录，请检查存储空间与权限。"), std::string::npos)
            << r.err;
    }
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(root.path))
        if (e.path().filename().string().find(".tmp") != std::string::npos) left.push_back(e.path().string());
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(readSave(root.path / "settings.db").at("CoinCount"), "i:29");
}

// Each start keeps the last run's log as game.log.1, so a run that crashed can be read after
// the next start; only one older log is kept.
TEST(HostileLeftovers, TheLastRunsLogIsKeptAtTheNextStart) {
    Folder root("log-kept");
    const char* seeds[] = {"11", "12", "13"};
    for (const char* seed : seeds) ASSERT_EQ(run(shortRun(root.path, seed)).exitCode, 0);
    const std::string now = readAll(root.path / "game.log"), last = readAll(root.path / "game.log.1");
    EXPECT_NE(now.find("start: seed 13"), std::string::npos) << now;
    EXPECT_EQ(now.find("start: seed 12"), std::string::npos);
    EXPECT_NE(last.find("start: seed 12"), std::string::npos) << last;
    EXPECT_EQ(last.find("start: seed 11"), std::string::npos) << "only one older log is kept";
    EXPECT_FALSE(fs::exists(root.path / "game.log.2"));
}

// The events file has a cap: past it the file becomes the one older copy and a new one starts.
TEST(HostileLeftovers, TheEventsFileStaysBounded) {
    Folder root("events-cap");
    SaveWriter(root.path / "settings.db").healthy();
    const std::string line =
        R"({"event":"#startLv","properties":"{\"#lvId\":\"1\"}","time":"2026-05-01T12:00:00.000Z"})"
        "\n";
    std::string full;
    while (full.size() + line.size() <= (1u << 20)) full += line;
    std::ofstream(root.path / "analytics.jsonl", std::ios::binary) << full;
    const Outcome r = run({"--headless", "--bot", "--seed", "5", "--scene", "BattleScene", "--max-seconds",
                           "2", "--report", "-", "--data-dir", root.path.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string now = readAll(root.path / "analytics.jsonl");
    EXPECT_LT(now.size(), 1000u) << "a new file started";
    EXPECT_NE(now.find("\"#startLv\""), std::string::npos) << now;
    EXPECT_EQ(readAll(root.path / "analytics.jsonl.1"), full) << "the full file is the older copy";
}

enum class Odd { Fifo, LinkToAFile, Folder };

struct OddFileCase {
    const char* name;
    const char* file;
    Odd odd;
    const char* line;  // in the log
    const char* keptAs;
    bool freshSave = false;  // the save itself was the odd file: a new one starts
};

const OddFileCase kOddFiles[] = {
    {"LogIsAFifo", "game.log", Odd::Fifo, "game.log was not a regular file; it was kept as",
     "game.log.broken"},
    {"LogIsALink", "game.log", Odd::LinkToAFile, "game.log was not a regular file; it was kept as",
     "game.log.broken"},
    {"LogIsAFolder", "game.log", Odd::Folder, "game.log was not a regular file; it was kept as",
     "game.log.broken"},
    {"EventsAreAFifo", "analytics.jsonl", Odd::Fifo, "analytics.jsonl: it is not a regular file", nullptr},
    {"EventsAreAFolder", "analytics.jsonl", Odd::Folder, "analytics.jsonl: it is not a regular file",
     nullptr},
    {"LockIsALink", "game.lock", Odd::LinkToAFile, "start: seed 5", "game.lock.broken"},
    {"LockIsAFifo", "game.lock", Odd::Fifo, "start: seed 5", "game.lock.broken"},
    {"SaveIsAFifo", "settings.db", Odd::Fifo, "is unreadable (it is not a regular file); moved it to",
     "settings.db.broken", true},
};

void PrintTo(const OddFileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileOddFile : public ::testing::TestWithParam<OddFileCase> {};

// Opening a FIFO waits for the other end, which never comes: the run must go on, with a line
// saying what happened, and never write through a link into another file.
TEST_P(HostileOddFile, NeverHoldsTheGame) {
    const OddFileCase& c = GetParam();
    Folder root(std::string("odd-") + c.name);
    SaveWriter(root.path / "settings.db").healthy();
    const fs::path file = root.path / c.file;
    const fs::path target = root.path / "elsewhere.txt";
    if (c.freshSave) {
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side);
    }
    switch (c.odd) {
        case Odd::Fifo:
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
            break;
        case Odd::LinkToAFile:
            std::ofstream(target) << "someone else's file";
            fs::create_symlink(target, file);
            break;
        case Odd::Folder:
            fs::create_directories(file / "inside");
            break;
    }
    RunOptions o;
    o.timeoutSeconds = 30;
    const Outcome r = run({"--headless", "--bot", "--seed", "5", "--scene", "BattleScene", "--max-seconds",
                           "2", "--report", "-", "--data-dir", root.path.string()},
                          o);
    ASSERT_FALSE(r.timedOut) << "the run was held\n" << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    EXPECT_GE(json::parse(r.out)["save"]["CoinCount"].get<int>(), c.freshSave ? 0 : 29);
    if (c.odd == Odd::LinkToAFile) {
        EXPECT_EQ(readAll(target), "someone else's file");
    }
    if (c.keptAs) {
        const fs::file_status kept = fs::symlink_status(root.path / c.keptAs);
        EXPECT_EQ(kept.type(), c.odd == Odd::Fifo          ? fs::file_type::fifo
                               : c.odd == Odd::LinkToAFile ? fs::file_type::symlink
                                                           : fs::file_type::directory);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << "a new file took its place";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileOddFile, ::testing::ValuesIn(kOddFiles),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
