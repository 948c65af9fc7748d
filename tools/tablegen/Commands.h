#pragma once
// The three commands of tablegen, with their exit codes, on streams so tests can run them.
#include <iosfwd>
#include <string>

namespace tablegen {

int runBuild(const std::string& dir, const std::string& out, std::ostream& stdOut, std::ostream& stdErr);
int runCheck(const std::string& file, std::ostream& stdOut, std::ostream& stdErr);
int runDump(const std::string& file, bool partial, std::ostream& stdOut, std::ostream& stdErr);

}  // namespace tablegen
