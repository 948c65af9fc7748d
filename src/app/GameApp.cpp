#include "app/GameApp.h"

#include <chrono>
#include <random>
#include <thread>

#include "app/BattleWatch.h"
#include "app/RunReport.h"
#include "app/StartupWork.h"
#include "app/bot/BotPlayer.h"
#include "content/Content.h"
#include "core/GlobalData.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/GameTime.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrameSeconds = 1.f / 60.f;
constexpr const char* kHomeScene = "HomeScene";
constexpr const char* kBattleScene = "BattleScene";

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void installEngineSystems() {
    platform::Physics::install();
    platform::Animator::install();
}

// Until the home screens exist, "HomeScene" is a stand-in that starts the next battle.
void registerStandInHome() {
    using namespace platform;
    if (Scenes::has(kHomeScene) || !Scenes::has(kBattleScene)) return;
    Scenes::registerScene(kHomeScene, [] {
        logInfo("no home screens yet: the next battle starts directly");
        Scenes::load(kBattleScene);
    });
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
    game::GlobalData::Instance().language = options.lang == "en" ? game::LanguageEnum::EN : game::LanguageEnum::CN;

    installEngineSystems();
    content::registerAll();
    registerStandInHome();
    std::string first = options.scene.empty() ? content::kFirstScene : options.scene;
    if (!Scenes::has(first)) {
        if (!options.scene.empty()) {
            logError("unknown scene \"{}\"", first);
            return 2;
        }
        first = content::kEmptyScene;
    }
    if (first != content::kFirstScene && first != content::kEmptyScene) {
        // A later scene needs what the loading scene would have done.
        if (const std::string failed = runStartupWork(); !failed.empty()) {
            logError("start-up failed: {}", failed);
            return 1;
        }
    }

    if (options.bot) {
        SceneObject& bot = SceneObject::create("Bot");
        bot.addComponent<BotPlayer>();
        SceneObject::dontDestroyOnLoad(bot);
    }
    BattleWatch watch;
    Engine::addSystem(Phase::EndOfFrame, "battle-watch", [&watch, &options] {
        watch.observe();
        if (options.battles > 0 && watch.resultsShown() >= options.battles) Engine::requestQuit();
    });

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
    watch.finish();
    const double wallSeconds = msSince(start) / 1000.0;
    logInfo("stop after {} frames, {:.2f} s of game time, {:.3f} s of wall time", report.frames(), GameTime::time(),
            wallSeconds);

    int code = 0;
    if (!options.reportPath.empty() &&
        !report.write(options.reportPath, seed, GameTime::time(), wallSeconds, watch.battles()))
        code = 1;
    SettingsStore::closeInstance();
    return code;
}

}  // namespace app
