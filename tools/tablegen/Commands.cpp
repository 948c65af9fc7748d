/*
 * Turns the outcome of each command into messages and an exit code. A build goes from a folder
 * through buildTables to a file on disk; a check or a dump first fills the global config tables
 * through load, and checkTables or dumpTables then read them from there. A file that does not load
 * gives 2, while table problems and a failed build or write give 1.
 */
#include "tablegen/Commands.h"

#include <ostream>

#include "data/ConfigManager.h"
#include "data/DynamicPacket.h"
#include "platform/files/Files.h"
#include "tablegen/TableBuild.h"
#include "tablegen/TableCheck.h"
#include "tablegen/TableDump.h"

namespace tablegen {
namespace {

// Loads FILE afresh; on failure sets the one "error: " line and returns false.
bool load(const std::string& file, std::string& error) {
    // Emptied first, so that records of a file loaded earlier in the same process are not taken
    // for part of this one.
    data::ConfigManager::Clear();
    try {
        data::ConfigManager::LoadConfig(file);
        return true;
    } catch (const std::exception& e) {
        error = std::string("error: ") + file + ": " + e.what();
    }
    return false;
}

}  // namespace

int runBuild(const std::string& dir, const std::string& out, std::ostream& stdOut, std::ostream& stdErr) {
    const BuildResult result = buildTables(dir);
    // The result can hold bytes even when there are errors, so this test has to come before the
    // write.
    if (!result.errors.empty()) {
        for (const auto& e : result.errors) stdErr << e << '\n';
        stdErr << "tablegen build: " << result.errors.size() << " problem(s); " << out << " not written\n";
        return 1;
    }
    try {
        platform::Files::writeFile(out, result.bytes);
    } catch (const std::exception& e) {
        stdErr << "tablegen build: " << e.what() << '\n';
        return 1;
    }
    stdOut << "tablegen build: wrote " << out << " (" << result.bytes.size() << " bytes";
    for (const auto& line : result.summary) stdOut << "; " << line;
    stdOut << ")\n";
    return 0;
}

int runCheck(const std::string& file, std::ostream& stdOut, std::ostream& stdErr) {
    std::string error;
    if (!load(file, error)) {
        stdErr << error << '\n';
        return 2;
    }
    const auto problems = checkTables();
    for (const auto& problem : problems) stdErr << file << ": " << problem << '\n';
    if (!problems.empty()) {
        stdErr << "tablegen check: " << problems.size() << " problem(s) in " << file << '\n';
        return 1;
    }
    stdOut << "tablegen check: " << file << " is consistent\n";
    return 0;
}

int runDump(const std::string& file, bool partial, std::ostream& stdOut, std::ostream& stdErr) {
    std::string error;
    if (!load(file, error)) {
        if (partial) stdOut << dumpTables();
        // Flushed before the error goes out, so the partial dump comes first when both streams end
        // in the same place.
        stdOut.flush();
        stdErr << error << '\n';
        return 2;
    }
    stdOut << dumpTables();
    return 0;
}

}  // namespace tablegen
