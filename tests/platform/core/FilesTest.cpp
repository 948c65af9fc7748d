/*
 * Exercises the file helpers on a real directory under the system temp path. The fixture wipes
 * that directory before and after each test and also clears the data and packaged directory
 * settings, which are static and would otherwise reach the next test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files/Files.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart; tests within one
        // process share the path, hence the wipe.
        dir_ = fs::temp_directory_path() / ("files-test-" + std::to_string(::getpid()));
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
    // The explicit length 5 is needed: built from the literal alone, the string would stop at the
    // leading zero byte and be empty.
    const std::string bytes("\x00\x01zz\xff", 5);
    Files::writeFile(f, bytes);
    EXPECT_EQ(Files::readFile(f), bytes);
    Files::writeFile(f, "shorter");
    EXPECT_EQ(Files::readFile(f), "shorter");
    EXPECT_EQ(std::distance(fs::directory_iterator(f.parent_path()), fs::directory_iterator{}), 1)
        << "no temporary file is left behind";
    EXPECT_TRUE(Files::deleteFile(f));
    // Deleting a file that is already gone reports false and does not throw.
    EXPECT_FALSE(Files::deleteFile(f));
}

TEST_F(FilesTest, MissingPackagedFilesThrowANamedError) {
    Files::setPackagedDir(dir_ / "assets");
    Files::writeFile(dir_ / "assets" / "Config" / "x.txt", "hello");
    EXPECT_TRUE(Files::packagedExists("Config/x.txt"));
    EXPECT_EQ(Files::readPackaged("Config/x.txt"), "hello");
    EXPECT_FALSE(Files::packagedExists("Config/none.txt"));
    try {
        Files::readPackaged("Config/none.txt");
        FAIL() << "expected a FileError";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("none.txt"), std::string::npos);
    }
}

}  // namespace
