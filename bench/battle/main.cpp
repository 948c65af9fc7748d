// The battle scene with N Enemy1s alive at once around a standing hero, for N = 250, 1000,
// 2000, 4000, 10000 and 16000: the hero fires its volleys and the enemies chase and strike, but
// nobody dies (the enemies get a huge hit-point multiplier, the hero stays immune) and no wave
// comes. Prints one line per N:
//   battle N=1000 median_ms=... p99_ms=... allocs_per_frame=... overlap=... first_frame_ms=...
// (wall time of whole headless 1/60 s engine frames and heap allocations per frame, both after
// a warm-up; overlap: the mean number of other enemies within 0.8 units of an enemy at the end;
// first_frame_ms: the battle's first frame, when its objects start and the ground is set up).
// With --screenshot FILE (and a display) it opens a window, saves the frame after the warm-up
// of the one N given and stops.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "AllocCounter.h"
#include "Crowd.h"
#include "FrameTimes.h"
#include "app/EngineSetup.h"
#include "app/StartupWork.h"
#include "battle/EnemyCreateController.h"
#include "battle/GameController.h"
#include "content/Content.h"
#include "core/GameObjectPool.h"
#include "enemies/EnemyBase.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/nav/Nav.h"
#include "platform/random/Random.h"
#include "platform/render/Render.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/time/GameTime.h"
#include "player/PlayerBase.h"

using namespace platform;

namespace {

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct Result {
    double median = 0, p99 = 0, allocs = 0, overlap = 0, firstFrame = 0, far = 0, warps = 0;
};

// The mean number of other enemies within range of an enemy (ground distance).
double meanNeighbours(const std::vector<game::EnemyBase*>& enemies, float range) {
    std::vector<std::pair<float, float>> at;
    at.reserve(enemies.size());
    for (const game::EnemyBase* e : enemies)
        at.emplace_back(e->transform().position().x, e->transform().position().z);
    std::sort(at.begin(), at.end());
    long pairs = 0;
    for (std::size_t i = 0; i < at.size(); ++i)
        for (std::size_t j = i + 1; j < at.size() && at[j].first - at[i].first < range; ++j) {
            const float dx = at[j].first - at[i].first, dz = at[j].second - at[i].second;
            if (dx * dx + dz * dz < range * range) ++pairs;
        }
    return at.empty() ? 0.0 : 2.0 * static_cast<double>(pairs) / static_cast<double>(at.size());
}

std::string gShot;  // --screenshot FILE: a picture of the pack after the warm-up, no timing
int gWarmup = 600;  // --warmup W
int gFrames = 600;  // --frames F, the measured frames

Result run(int n) {
    Scenes::loadNow("BattleScene");  // also frees the previous run's battle
    const double f0 = nowMs();
    Engine::runFrame(1.f / 60.f);  // the battle's first frame: its objects start, the ground is set up
    const double firstFrame = nowMs() - f0;
    game::GameController* gc = game::GameController::Instance;
    if (!gc || !gc->playerScript || !gc->enemyCreateController) {
        std::fprintf(stderr, "battle scene did not start\n");
        std::exit(1);
    }
    gc->enemyCreateController->resumeController();  // no waves: the benchmark places the pack
    for (game::EnemyBase* early : gc->enemyScripts()) early->initCfg(1, 1e7f, 0.f);  // the first batch too
    gc->playerScript->getImmune(1e9f);
    for (int i = 0; i < n; ++i) bench::spawnEnemy1(*gc, i, n, true);

    // Warm-up: the pools, paths and contact tables grow to what this crowd needs.
    for (int i = 0; i < gWarmup; ++i) Engine::runFrame(1.f / 60.f);
    if (!gShot.empty()) {
        Render::scheduleScreenshot(gShot, GameTime::time() + 0.02f);
        for (int i = 0; i < 5; ++i) Engine::runFrame(1.f / 60.f);
        return Result{};
    }
    const int kFrames = gFrames;
    std::vector<double> ms;
    ms.reserve(kFrames);
    const uint64_t allocs0 = bench::allocationCount();
    bench::trapAllocationsFromNowOn();
    CALLGRIND_START_INSTRUMENTATION;  // under valgrind --instr-atstart=no: the measured frames only
    for (int i = 0; i < kFrames; ++i) {
        const double t0 = nowMs();
        Engine::runFrame(1.f / 60.f);
        ms.push_back(nowMs() - t0);
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    bench::stopTrappingAllocations();
    const uint64_t allocs = bench::allocationCount() - allocs0;
    const bench::FrameTimes times = bench::summarize(ms);
    Result r;
    r.median = times.median;
    r.p99 = times.p99;
    r.allocs = static_cast<double>(allocs) / kFrames;
    r.overlap = meanNeighbours(gc->enemyScripts(), 0.8f);
    // Enemies beyond the straggler distance (squared 500) are brought back ahead of the hero.
    for (const game::EnemyBase* e : gc->enemyScripts()) {
        const Vec3 d = e->transform().position() - gc->playerScript->transform().position();
        r.far += d.x * d.x + d.z * d.z > 500.f;
    }
    r.firstFrame = firstFrame;
    // Straggler warps a frame, after the timing: an enemy that moved more than 2 units in one
    // frame was put back ahead of the hero.
    {
        constexpr int kWatch = 60;
        std::vector<Vec3> last;
        last.reserve(gc->enemyScripts().size());
        for (const game::EnemyBase* e : gc->enemyScripts()) last.push_back(e->transform().position());
        long jumps = 0;
        for (int f = 0; f < kWatch; ++f) {
            Engine::runFrame(1.f / 60.f);
            for (std::size_t k = 0; k < last.size() && k < gc->enemyScripts().size(); ++k) {
                const Vec3 p = gc->enemyScripts()[k]->transform().position();
                const Vec3 d = p - last[k];
                jumps += d.x * d.x + d.z * d.z > 4.f;
                last[k] = p;
            }
        }
        r.warps = static_cast<double>(jumps) / kWatch;
    }
    if (static_cast<int>(gc->enemyScripts().size()) < n)
        std::fprintf(stderr, "warning: %zu of %d enemies alive at the end\n", gc->enemyScripts().size(), n);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    bench::hookLibraryAllocators();
    Log::setConsoleLevel(LogLevel::Error);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--screenshot" && i + 1 < argc) {
            gShot = argv[++i];
        } else if (a == "--frames" && i + 1 < argc) {
            gFrames = std::max(10, std::atoi(argv[++i]));
        } else if (a == "--warmup" && i + 1 < argc) {
            gWarmup = std::max(0, std::atoi(argv[++i]));
        } else if (const int n = std::atoi(a.c_str()); n > 0) {
            sizes.push_back(n);
        } else {
            std::fprintf(stderr,
                         "usage: bench_battle [N ...] [--frames F] [--warmup W] [--screenshot FILE]\n");
            return 2;
        }
    }
    if (sizes.empty()) sizes = {250, 1000, 2000, 4000, 10000, 16000};
    if (!gShot.empty()) Render::openWindow({});
    // One folder per process: runs side by side on other cores do not clear each other's.
    const auto dir = std::filesystem::temp_directory_path() / ("bench-battle-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Files::setDataDir(dir);
    Random::seed(1);
    app::installEngineSystems();
    content::registerAll();
    if (const std::string failed = app::runStartupWork(); !failed.empty()) {
        std::fprintf(stderr, "%s\n", failed.c_str());
        return 1;
    }
    for (int n : sizes) {
        const Result r = run(n);
        if (!gShot.empty()) break;
        std::printf(
            "battle N=%d median_ms=%.3f p99_ms=%.3f allocs_per_frame=%.2f overlap=%.2f first_frame_ms=%.1f "
            "beyond_straggler=%.0f warps_per_frame=%.1f\n",
            n, r.median, r.p99, r.allocs, r.overlap, r.firstFrame, r.far, r.warps);
        std::fflush(stdout);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
