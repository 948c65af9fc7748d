#include "tablegen/TableTexts.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <set>
#include <sstream>

#include "platform/files/Files.h"
#include "tablegen/Tsv.h"

namespace tablegen {

std::string cppLiteral(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            // Three octal digits always end the escape, whatever follows.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", byte);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

int runTexts(const std::string& tsv, int first, int last, const std::string& space, const std::string& out,
             std::ostream& stdOut, std::ostream& stdErr) {
    std::vector<TsvRow> rows;
    try {
        rows = parseTsv(platform::Files::readFile(tsv));
    } catch (const std::exception& e) {
        stdErr << "tablegen texts: " << tsv << ": " << e.what() << '\n';
        return 1;
    }
    if (rows.empty() || rows.front().cells != std::vector<std::string>{"ID", "CN", "EN"}) {
        stdErr << "tablegen texts: " << tsv << ": the header is not ID, CN, EN\n";
        return 1;
    }
    std::ostringstream body;
    std::set<int> seen;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const TsvRow& row = rows[i];
        int id = 0;
        const std::string& cell = row.cells.empty() ? std::string() : row.cells[0];
        const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), id);
        if (ec != std::errc() || end != cell.data() + cell.size() || row.cells.size() != 3) {
            stdErr << "tablegen texts: " << tsv << ": row " << row.number << ": not an id and two texts\n";
            return 1;
        }
        if (id < first || id > last) continue;
        if (!seen.insert(id).second) {
            stdErr << "tablegen texts: " << tsv << ": row " << row.number << ": id " << id << " repeats\n";
            return 1;
        }
        body << "    {" << id << ", " << cppLiteral(row.cells[1]) << ", " << cppLiteral(row.cells[2])
             << "},\n";
    }
    if (seen.empty()) {
        stdErr << "tablegen texts: " << tsv << ": no row with an id from " << first << " to " << last << '\n';
        return 1;
    }
    std::ostringstream text;
    text << "#pragma once\n// Made by tablegen texts from " << std::filesystem::path(tsv).filename().string()
         << ", ids " << first << " to " << last << ". Do not edit: edit the table.\n\n"
         << "namespace " << space << " {\n\n"
         << "struct TextRow {\n    int id;\n    const char* cn;\n    const char* en;\n};\n\n"
         << "inline constexpr TextRow kRows[] = {\n"
         << body.str() << "};\n\n}  // namespace " << space << '\n';
    try {
        platform::Files::writeFile(out, text.str());
    } catch (const std::exception& e) {
        stdErr << "tablegen texts: " << e.what() << '\n';
        return 1;
    }
    stdOut << "tablegen texts: " << seen.size() << " row(s) into " << out << '\n';
    return 0;
}

}  // namespace tablegen
