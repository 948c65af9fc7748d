/*
 * Renders the loaded data tables as one JSON text built up in a single string. dumpTables walks
 * the managers and their records, and Record::Fields hands the fields one by one to a
 * RecordWriter, which appends name and value to that shared string. Separators go in front of an
 * item, steered by a first-item flag at each level, so no trailing comma appears.
 */
#include "tablegen/TableDump.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "data/ConfigManagers.h"

namespace tablegen {
namespace {

void appendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static constexpr char hex[] = "0123456789abcdef";
                    out += "\\u00";
                    out.push_back(hex[(c >> 4) & 0xF]);
                    out.push_back(hex[c & 0xF]);
                } else {
                    out.push_back(c);  // the reader hands out valid UTF-8 only
                }
        }
    }
    out.push_back('"');
}

class RecordWriter {
public:
    explicit RecordWriter(std::string& out) : mOut(out) {}

    void operator()(const char* name, const int32_t& v) { key(name) += std::to_string(v); }
    void operator()(const char* name, const float& v) { key(name) += floatText(v); }
    void operator()(const char* name, const bool& v) { key(name) += v ? "true" : "false"; }
    void operator()(const char* name, const std::string& v) { appendJsonString(key(name), v); }
    void operator()(const char* name, const data::IntList& v) {
        std::string& out = key(name);
        out.push_back('[');
        for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + std::to_string(v[i]);
        out.push_back(']');
    }
    void operator()(const char* name, const data::FloatList& v) {
        std::string& out = key(name);
        out.push_back('[');
        for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + floatText(v[i]);
        out.push_back(']');
    }
    // Pairs are used because JSON object keys must be strings. A map of 1 to 10 and 2 to 20 gives
    // [[1, 10], [2, 20]], and an empty one gives [].
    void operator()(const char* name, const data::IntMap& v) {
        std::string& out = key(name);
        out.push_back('[');
        bool first = true;
        for (const auto& [k, value] : v) {
            out += (first ? "[" : ", [") + std::to_string(k) + ", " + std::to_string(value) + "]";
            first = false;
        }
        out.push_back(']');
    }

private:
    // Returns the output string itself, so the caller's value lands right behind the colon.
    std::string& key(const char* name) {
        if (!mFirst) mOut += ", ";
        mFirst = false;
        appendJsonString(mOut, name);
        mOut += ": ";
        return mOut;
    }
    std::string& mOut;
    bool mFirst = true;
};

}  // namespace

std::string dumpTables() {
    std::string out = "{";
    bool firstTable = true;
    data::forEachDataTable([&](const auto& manager) {
        using Record = typename std::remove_cvref_t<decltype(manager)>::Record;
        out += firstTable ? "\n  " : ",\n  ";
        firstTable = false;
        appendJsonString(out, Record::TableName);
        out += ": [";
        bool firstRecord = true;
        manager.forEachRecord([&](const Record& record) {
            out += firstRecord ? "\n    {" : ",\n    {";
            firstRecord = false;
            // A new writer for each record, because mFirst is never reset and would otherwise put
            // a comma before the next record's first field.
            RecordWriter writer(out);
            Record::Fields(record, writer);
            out += "}";
        });
        // If no record was visited, the flag is still true and the table closes on its own line as
        // [].
        out += firstRecord ? "]" : "\n  ]";
    });
    out += "\n}\n";
    return out;
}

}  // namespace tablegen
