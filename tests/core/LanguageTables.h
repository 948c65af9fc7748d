#pragma once
// A Config.data image with only the two language tables filled, for text lookups.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Builds a Config.data image with only the two language tables filled.
inline std::string languageTables(const std::vector<std::array<std::string, 3>>& texts,
                                  const std::vector<std::array<std::string, 3>>& common) {
    std::string payload;
    auto i32 = [&payload](int32_t v) { payload.append(reinterpret_cast<const char*>(&v), 4); };
    auto str = [&](const std::string& s) {
        i32(static_cast<int32_t>(s.size()));
        payload += s;
    };
    auto table = [&](const std::vector<std::array<std::string, 3>>& rows) {
        i32(static_cast<int32_t>(rows.size()));
        for (const auto& r : rows) {
            i32(std::stoi(r[0]));
            str(r[1]);
            str(r[2]);
        }
    };
    for (int t = 0; t < 4; ++t) i32(0);
    table(texts);
    table(common);
    for (int t = 0; t < 7; ++t) i32(0);
    std::string file(4, '\0');
    const int32_t length = static_cast<int32_t>(payload.size());
    std::memcpy(file.data(), &length, 4);
    return file + payload;
}
