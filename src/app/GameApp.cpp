#include "app/GameApp.h"

#include <chrono>
#include <random>
#include <thread>

#include "app/RunReport.h"
#include "content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/Scenes.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/GameTime.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrameSeconds = 1.f / 60.f;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

}  // namespace

int runGame(const AppOptions& options) {
    using namespace platform;
    if (!options.dataDir.empty()) Files::setDataDir(options.dataDir);
    try {
        Log::openFile((Files::dataDir() / "game.log").string());
    } catch (const FileError& e) {
        logError("{}", e.what());
        return 1;
    }

    const uint64_t seed = options.seedGiven ? options.seed : std::random_device{}();
    Random::seed(seed);
    logInfo("start: seed {}, data in {}", seed, Files::dataDir().string());

    content::registerAll();
    std::string first = options.scene.empty() ? content::kFirstScene : options.scene;
    if (!Scenes::has(first)) {
        if (!options.scene.empty()) {
            logError("unknown scene \"{}\"", first);
            return 2;
        }
        first = content::kEmptyScene;
    }
    Scenes::loadNow(first);

    RunReport report;
    if (options.maxSeconds > 0.f) report.reserveFrames(static_cast<std::size_t>(options.maxSeconds * 60.f) + 16);
    const auto start = Clock::now();
    // Headless frames run back to back at a fixed 1/60 s; a real-time run is paced to 60 Hz.
    while (!Engine::quitRequested()) {
        if (options.maxSeconds >= 0.f && GameTime::time() >= options.maxSeconds) break;
        const auto frameStart = Clock::now();
        Engine::runFrame(kFrameSeconds);
        report.addFrame(msSince(frameStart));
        if (!options.headless) {
            const auto next = frameStart + std::chrono::duration<double>(kFrameSeconds);
            std::this_thread::sleep_until(next);
        }
    }
    const double wallSeconds = msSince(start) / 1000.0;
    logInfo("stop after {} frames, {:.2f} s of game time, {:.3f} s of wall time", report.frames(), GameTime::time(),
            wallSeconds);

    int code = 0;
    if (!options.reportPath.empty() &&
        !report.write(options.reportPath, seed, GameTime::time(), wallSeconds))
        code = 1;
    SettingsStore::closeInstance();
    return code;
}

}  // namespace app
