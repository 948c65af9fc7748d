#include "app/RunReport.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/scene/Scenes.h"
#include "platform/store/SettingsStore.h"

namespace app {
namespace {

double percentile(std::vector<double> sorted, double p) {
    if (sorted.empty()) return 0.0;
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

std::string RunReport::toJson(uint64_t seed, double gameSeconds, double wallSeconds) const {
    using nlohmann::json;
    std::vector<double> sorted = frameMs_;
    std::sort(sorted.begin(), sorted.end());
    json j;
    j["seed"] = seed;
    j["frames"] = frameMs_.size();
    j["game_seconds"] = gameSeconds;
    j["wall_seconds"] = wallSeconds;
    j["frame_ms"] = {{"median", percentile(sorted, 0.5)},
                     {"p99", percentile(sorted, 0.99)},
                     {"max", sorted.empty() ? 0.0 : sorted.back()}};
    j["scenes"] = platform::Scenes::history();
    j["battles"] = json::array();
    json save = json::object();
    for (const auto& e : platform::SettingsStore::instance().entries()) {
        if (e.intValue) {
            save[e.key] = *e.intValue;
        } else {
            save[e.key] = e.stringValue.value_or("");
        }
    }
    j["save"] = save;
    j["errors"] = platform::Log::errorLines();
    return j.dump(2);
}

bool RunReport::write(const std::string& path, uint64_t seed, double gameSeconds, double wallSeconds) const {
    const std::string text = toJson(seed, gameSeconds, wallSeconds) + "\n";
    if (path == "-") {
        std::cout << text << std::flush;
        return true;
    }
    try {
        platform::Files::writeFile(path, text);
        return true;
    } catch (const platform::FileError& e) {
        platform::logError("cannot write the report: {}", e.what());
        return false;
    }
}

}  // namespace app
