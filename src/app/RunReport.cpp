#include "app/RunReport.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"

namespace app {
namespace {

double percentile(std::vector<double> sorted, double p) {
    if (sorted.empty()) return 0.0;
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

uint64_t worldStateHash() {
    // FNV-1a over every live object's name, activity and position (to a thousandth of a unit),
    // in creation order: two runs that end in the same world give the same hash.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    platform::World::get().forEachObject([&](const platform::SceneObject& o) {
        mix(o.name().data(), o.name().size());
        const char active = o.activeInHierarchy() ? 1 : 0;
        mix(&active, 1);
        const platform::Vec3 p = o.transform().position();
        for (int i = 0; i < 3; ++i) {
            const auto q = static_cast<int64_t>(std::llround(static_cast<double>(p[i]) * 1000.0));
            mix(&q, sizeof q);
        }
    });
    return h;
}

std::string RunReport::toJson(uint64_t seed, double gameSeconds, double wallSeconds,
                              const std::vector<BattleRecord>& battles) const {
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
    for (const BattleRecord& b : battles) {
        json hurt = json::object();
        for (const auto& [kind, h] : b.hurtByKind) hurt[kind] = {{"hits", h.hits}, {"damage", h.damage}};
        j["battles"].push_back({{"level", b.level},
                                {"result", b.result},
                                {"kills", b.kills},
                                {"spawned", b.spawned},
                                {"level_enemies", b.levelEnemies},
                                {"progress", b.progress},
                                {"coins", b.coins},
                                {"game_seconds", b.gameSeconds},
                                {"max_live_enemies", b.maxLiveEnemies},
                                {"player_hp_end", b.playerHpEnd},
                                {"kills_by_kind", b.killsByKind},
                                {"hurt_by_kind", hurt}});
    }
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
    j["state_hash"] = fmt::format("{:016x}", worldStateHash());
    return j.dump(2);
}

bool RunReport::write(const std::string& path, uint64_t seed, double gameSeconds, double wallSeconds,
                      const std::vector<BattleRecord>& battles) const {
    const std::string text = toJson(seed, gameSeconds, wallSeconds, battles) + "\n";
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
