/*
 * Checks the file functions on a real folder: where data and packaged files are looked for,
 * reading, replacing and deleting, moving a broken file aside, and refusing what cannot be read or
 * written. Each test works in a folder named after the process id, which is wiped before and
 * after. The data and packaged folders are settings shared by the whole process, so the tear-down
 * clears them.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include <filesystem>

#include "platform/files/Files.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("files-test-" + std::to_string(::getpid()));
        // Removed but not made again, so the calls under test have to create the folders they
        // need.
        fs::remove_all(dir_);
    }
    void TearDown() override {
        Files::setDataDir({});
        Files::setPackagedDir({});
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(FilesTest, DataDirOverrideIsCreatedOnDemand) {
    Files::setDataDir(dir_ / "data");
    EXPECT_EQ(Files::dataDir(), dir_ / "data");
    EXPECT_TRUE(fs::is_directory(dir_ / "data"));
}

TEST_F(FilesTest, WriteReadAndDeleteRoundTrip) {
    const fs::path f = dir_ / "a" / "b" / "file.bin";
    // The length is given because the text starts with a zero byte and would otherwise end there.
    // Zero, 0xff and plain letters must all come back unchanged.
    const std::string bytes("\x00\x01zz\xff", 5);
    Files::writeFile(f, bytes);
    EXPECT_EQ(Files::readFile(f), bytes);
    Files::writeFile(f, "shorter");
    EXPECT_EQ(Files::readFile(f), "shorter");
    EXPECT_EQ(std::distance(fs::directory_iterator(f.parent_path()), fs::directory_iterator{}), 1)
        << "no temporary file is left behind";
    EXPECT_TRUE(Files::deleteFile(f));
    // The second call finds nothing to delete and says so with false instead of throwing.
    EXPECT_FALSE(Files::deleteFile(f));
}

TEST_F(FilesTest, MissingPackagedFilesThrowANamedError) {
    Files::setPackagedDir(dir_ / "assets");
    Files::writeFile(dir_ / "assets" / "Config" / "x.txt", "hello");
    EXPECT_TRUE(Files::packagedExists("Config/x.txt"));
    EXPECT_EQ(Files::readPackaged("Config/x.txt"), "hello");
    EXPECT_FALSE(Files::packagedExists("Config/none.txt"));
    try {
        // Reading a missing file has to throw; returning an empty string would hide the mistake.
        // The message must carry the name so that the log tells which file it was.
        Files::readPackaged("Config/none.txt");
        FAIL() << "expected a FileError";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("none.txt"), std::string::npos);
    }
}

// A file moved aside never replaces an earlier copy: each takes the first free name, and what
// the earlier copies hold stays as it was.
TEST_F(FilesTest, AFileKeptAsideTakesTheFirstFreeNameAndLeavesEarlierCopies) {
    const struct {
        const char* name;
        std::vector<const char*> before;  // copies already there
        const char* copy;
    } cases[] = {
        {"First", {}, "f.json.broken"},
        {"Second", {"f.json.broken"}, "f.json.broken.2"},
        {"Third", {"f.json.broken", "f.json.broken.2"}, "f.json.broken.3"},
        {"AGapIsFilled", {"f.json.broken", "f.json.broken.3"}, "f.json.broken.2"},
        {"OnlyALaterOne", {"f.json.broken.2"}, "f.json.broken"},
        {"AFolderInTheWay", {"f.json.broken/"}, "f.json.broken.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const std::string b : c.before) {
            if (b.back() == '/')
                fs::create_directories(dir_ / b);
            else
                Files::writeFile(dir_ / b, "earlier " + b);
        }
        Files::writeFile(dir_ / "f.json", "the broken one");
        const fs::path copy = Files::keepAside(dir_ / "f.json");
        EXPECT_EQ(copy, dir_ / c.copy);
        EXPECT_FALSE(fs::exists(dir_ / "f.json"));
        EXPECT_EQ(Files::readFile(copy), "the broken one");
        for (const std::string b : c.before) {
            if (b.back() == '/')
                EXPECT_TRUE(fs::is_directory(dir_ / b));
            else
                EXPECT_EQ(Files::readFile(dir_ / b), "earlier " + b);
        }
        // Taking the list also empties it: one entry in each round shows that those of earlier
        // rounds are gone.
        const auto kept = Files::takeKeptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].copy, copy);
    }
}

// What the game reads must be a regular file: anything else is refused at once (never waited
// on) with a FileError, which the callers handle as a broken file.
TEST_F(FilesTest, OnlyARegularFileIsRead) {
    fs::create_directories(dir_);
    const fs::path fifo = dir_ / "fifo", folder = dir_ / "folder", link = dir_ / "link";
    // Opening a pipe for reading waits until somebody writes, so a plain open would hang the test
    // here. /dev/zero would never come to an end, and /dev/null would pass for an empty file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(folder);
    Files::writeFile(dir_ / "real", "through a link");
    // A link is judged by what it leads to, so this one is read like the file itself.
    fs::create_symlink(dir_ / "real", link);
    const struct {
        fs::path path;
        const char* error;  // nullptr: read
    } cases[] = {
        {fifo, "it is not a regular file"},        {"/dev/zero", "it is not a regular file"},
        {"/dev/null", "it is not a regular file"}, {folder, "it is a folder"},
        {dir_ / "missing", "cannot open"},         {link, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        try {
            const std::string bytes = Files::readFile(c.path);
            // Reached when the read went through, which is right only for the link.
            EXPECT_EQ(c.error, nullptr) << "read " << bytes.size() << " bytes";
            EXPECT_EQ(bytes, "through a link");
        } catch (const FileError& e) {
            // Stops here when no error was expected, because searching for a null text below would
            // be undefined.
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

// A write the disk refuses (here a cap on the file size, as a full disk would) leaves the file
// as it was and no half-written temporary copy beside it.
TEST_F(FilesTest, AWriteTheDiskRefusesLeavesTheOldFileAndNoTemporaryCopy) {
    const fs::path f = dir_ / "Config" / "Config.data";
    Files::writeFile(f, "the old copy");
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // leaves the write to fail with an error that writeFile can report.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again afterwards. 4096 bytes are
    // far less than the 100000 written below, so the write fails part way through.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(Files::writeFile(f, std::string(100000, 'x')), FileError);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and signal are put back before the checks, so a failed expectation cannot leave them
    // in force for later tests.
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(Files::readFile(f), "the old copy");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(f.parent_path()))
        left.push_back(e.path().filename().string());
    // The whole folder is listed, so a leftover copy is found whatever its name.
    EXPECT_EQ(left, std::vector<std::string>{"Config.data"});
}

}  // namespace
