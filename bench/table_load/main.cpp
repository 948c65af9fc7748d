// How long the start-up load of Config.data takes, on the game's own design tables and on a
// file scaled up to many rows, to keep the one-pass reader honest.
#include <benchmark/benchmark.h>

#include <string>

#include "data/ConfigManager.h"
#include "data/ConfigManagers.h"
#include "data/DynamicPacket.h"
#include "tablegen/TableBuild.h"

namespace {

std::string designFile() {
    const auto built = tablegen::buildTables(GAME_DESIGN_TABLES);
    return built.errors.empty() ? built.bytes : std::string();
}

// A file of `rows` waves and as many texts, the rest empty.
std::string largeFile(int rows) {
    data::MemoryStream payload;
    data::BinaryWriter w(payload);
    for (int t = 0; t < 4; ++t) w.writeInt32(0);
    w.writeInt32(rows);
    for (int i = 0; i < rows; ++i) {
        w.writeInt32(i);
        w.writeString("中文的文本 " + std::to_string(i));
        w.writeString("English text " + std::to_string(i));
    }
    w.writeInt32(0);
    w.writeInt32(0);
    w.writeInt32(rows);
    for (int i = 0; i < rows; ++i) {
        w.writeInt32(i);
        w.writeInt32(3);
        w.writeFloat(9.5f);
        w.writeString("1;8|2;4|3;1");
    }
    for (int t = 0; t < 5; ++t) w.writeInt32(0);
    data::MemoryStream file;
    data::BinaryWriter f(file);
    f.writeInt32(static_cast<int32_t>(payload.size()));
    f.writeRaw(payload.bytes());
    return file.bytes();
}

void loadLoop(benchmark::State& state, const std::string& bytes) {
    if (bytes.empty()) {
        state.SkipWithError("the design tables do not build");
        return;
    }
    for (auto _ : state) {
        data::ConfigManager::Clear();
        data::ConfigManager::LoadConfigBytes(bytes);
        benchmark::DoNotOptimize(data::WaveConfigCfgMgr::Instance().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_LoadDesignTables(benchmark::State& state) {
    loadLoop(state, designFile());
}
void BM_LoadLargeFile(benchmark::State& state) {
    loadLoop(state, largeFile(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_LoadDesignTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLargeFile)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
