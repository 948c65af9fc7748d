#pragma once
// Builds the bytes of Config.data from the design tables in a folder: one "<Record>.tsv" per
// table, a header row with the record's field names in wire order, one record per row.
// Strict: every problem found is reported as "<file>: row R, column C (Field): message".
#include <filesystem>
#include <string>
#include <vector>

namespace tablegen {

struct BuildResult {
    std::string bytes;                 // the whole file, valid only when errors is empty
    std::vector<std::string> errors;   // every problem, in file and row order
    std::vector<std::string> summary;  // "<Record>: N rows", one per table
};

BuildResult buildTables(const std::filesystem::path& dir);

}  // namespace tablegen
