// The tablegen command itself: exit codes, where the messages go, and the dump's --partial.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "TablesFixture.h"

namespace {

using tooltest::goodTables;

// What one run of the command left behind: its exit code and the full text of both output streams.
struct ToolRun {
    // Also -1 after a run that did not exit normally, which no expected code equals.
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the real executable through the shell, so these tests cover argument handling and exit
// codes that calls into the library would not reach.
class TablegenCommand : public tooltest::TablesFolder {
protected:
    // The args go to the shell as they are, so paths must pass through quoted() first. Both output
    // files lie in root, not in dir, where the build would report them as unknown or ignore them.
    // The next run overwrites them, so their text is copied into the result.
    ToolRun run(const std::string& args) const {
        const auto outFile = root / "stdout.txt";
        const auto errFile = root / "stderr.txt";
        const std::string command = std::string("'") + TABLEGEN_EXE + "' " + args + " >'" + outFile.string() +
                                    "' 2>'" + errFile.string() + "'";
        // std::system returns a wait status, not the exit code itself; WIFEXITED and WEXITSTATUS
        // take the code out of it.
        const int status = std::system(command.c_str());
        ToolRun r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(outFile);
        r.err = slurp(errFile);
        return r;
    }
    // Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
    static std::string slurp(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string quoted(const std::filesystem::path& p) const { return "'" + p.string() + "'"; }
};

TEST_F(TablegenCommand, BuildCheckAndDumpAGoodFolder) {
    write(goodTables());
    // The folder 'out' does not exist yet, as SetUp creates only the tables folder, so the build
    // has to create it.
    const auto out = root / "out" / "Config.data";
    const ToolRun build = run("build " + quoted(dir) + " " + quoted(out));
    EXPECT_EQ(build.code, 0) << build.err;
    ASSERT_TRUE(std::filesystem::exists(out));

    const ToolRun check = run("check " + quoted(out));
    EXPECT_EQ(check.code, 0) << check.err;
    EXPECT_EQ(check.err, "");

    const ToolRun dump = run("dump " + quoted(out));
    EXPECT_EQ(dump.code, 0);
    EXPECT_EQ(dump.out.front(), '{');
    EXPECT_NE(dump.out.find(
                  "{\"ID\": 1, \"Lv\": 3, \"Hp\": 120, \"Damage\": 12, \"AttackSpeed\": 4, \"UpLvCost\": 0}"),
              std::string::npos)
        << dump.out;
}

TEST_F(TablegenCommand, BrokenTablesFailTheBuildAndWriteNothing) {
    auto tables = goodTables();
    tables["SpecialSkillUpdateCfg"] = "ID\tLv\tParam1\tLastTime\n1\tone\t1.5\t10\n";
    write(tables);
    const auto out = root / "Config.data";
    const ToolRun build = run("build " + quoted(dir) + " " + quoted(out));
    EXPECT_EQ(build.code, 1);
    EXPECT_NE(build.err.find("SpecialSkillUpdateCfg.tsv: row 2, column 2 (Lv): 'one' is not a whole number"),
              std::string::npos)
        << build.err;
    // SetUp starts with an empty root, so a file here could only come from this failed build.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(TablegenCommand, CheckPrintsEveryProblemAndExitsOne) {
    auto tables = goodTables();
    // Two faults in one row: the fixture has no skill 9, and role 1 has level rows only up to Lv 3
    // while MaxLv asks for 4. Both must be printed.
    tables["PlayerConfigCfg"] =
        "ID\tName\tDesc\tRarity\tMoveSpeed\tPickUpRange\tIcon\tSkillIds\tMaxLv\n1\t100\t101\t1\t5\t2."
        "5\tr\t9\t4\n";
    write(tables);
    const auto out = root / "Config.data";
    // The build must succeed here, since it checks cells and not references; the faults are left
    // for the check to find.
    ASSERT_EQ(run("build " + quoted(dir) + " " + quoted(out)).code, 0);
    const ToolRun check = run("check " + quoted(out));
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.err.find("PlayerConfigCfg row 1 (ID 1), SkillIds: element 0, skill 9"), std::string::npos)
        << check.err;
    EXPECT_NE(
        check.err.find("PlayerConfigCfg row 1 (ID 1), MaxLv: PlayerUpdateCfg has no row for role 1 at Lv 4"),
        std::string::npos)
        << check.err;
}

// Separates the two failing codes: 1 means the tables were read and have problems, 2 means the
// file itself could not be read.
TEST_F(TablegenCommand, DumpOfABrokenFileExitsTwoWithOneErrorLine) {
    write(goodTables());
    const auto good = root / "Config.data";
    ASSERT_EQ(run("build " + quoted(dir) + " " + quoted(good)).code, 0);
    // Cut the file inside the LanguageCfg table: the tables before it are whole.
    std::string bytes = slurp(good);
    const std::size_t cut = bytes.find("名字");
    ASSERT_NE(cut, std::string::npos);
    const auto broken = root / "Broken.data";
    // Each of these characters takes three bytes in UTF-8, so two more bytes end the file inside
    // the first one, in the CN field of the table's first row.
    tooltest::TablesFolder::writeFile(broken, bytes.substr(0, cut + 2));

    const ToolRun plain = run("dump " + quoted(broken));
    EXPECT_EQ(plain.code, 2);
    // Without --partial nothing is printed, even though the tables before the cut were read in
    // full.
    EXPECT_EQ(plain.out, "");
    ASSERT_TRUE(plain.err.starts_with("error: ")) << plain.err;
    EXPECT_EQ(std::count(plain.err.begin(), plain.err.end(), '\n'), 1) << plain.err;
    EXPECT_NE(plain.err.find("table LanguageCfg, row 1, field CN"), std::string::npos) << plain.err;

    // The error and exit code stay the same, but the whole tables are printed. The table that was
    // cut and those after it appear as empty lists; the cut table does not show a half-read row.
    const ToolRun partial = run("dump --partial " + quoted(broken));
    EXPECT_EQ(partial.code, 2);
    EXPECT_EQ(partial.err, plain.err);
    EXPECT_NE(partial.out.find("{\"ID\": 5, \"Name\": \"Ninja\""), std::string::npos) << partial.out;
    EXPECT_NE(partial.out.find("\"LanguageCfg\": []"), std::string::npos) << partial.out;
    EXPECT_NE(partial.out.find("\"SpecialSkillUpdateCfg\": []"), std::string::npos) << partial.out;

    const ToolRun check = run("check " + quoted(broken));
    EXPECT_EQ(check.code, 2);
    EXPECT_TRUE(check.err.starts_with("error: ")) << check.err;
    EXPECT_EQ(run("dump " + quoted(root / "nothing.data")).code, 2);
}

}  // namespace
