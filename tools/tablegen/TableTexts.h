#pragma once
// The rows of a language table that the game needs before Config.data is read (the start-up's
// own lines: a data file that cannot be copied or read has to be reported in words), written as
// a C++ header that the game compiles in.
#include <iosfwd>
#include <string>

namespace tablegen {

// Writes to OUT, as `inline constexpr TextRow kRows[]` in namespace `space`, the rows of the
// ID/CN/EN table TSV whose ids lie in [first, last], in the table's order. Exit 0; 1 with the
// problem on stdErr (a table of another shape, a row id that is no number, a repeated id, no
// row in the range), in which case OUT is not written.
int runTexts(const std::string& tsv, int first, int last, const std::string& space, const std::string& out,
             std::ostream& stdOut, std::ostream& stdErr);

// One text as a C++ string literal: quotes, backslashes and control bytes escaped, UTF-8 kept.
std::string cppLiteral(const std::string& text);

}  // namespace tablegen
