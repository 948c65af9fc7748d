#include "app/GameApp.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "app/BattleWatch.h"
#include "app/EngineSetup.h"
#include "app/RunReport.h"
#include "app/StartupWork.h"
#include "app/bot/BotPlayer.h"
#include "content/Content.h"
#include "core/GlobalData.h"
#include "ui/home/LanguageSetting.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/host/Host.h"
#include "platform/input/Devices.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/Render.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/World.h"
#include "platform/services/VibrationBridge.h"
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

// A windowed run opens the window and the devices before the systems install, so that the
// UI finds its font; a headless run keeps SDL's video closed and uses the null renderer.
bool openWindow(const AppOptions& options) {
    using namespace platform;
    if (options.headless) return true;
    try {
        Render::openWindow(WindowOptions{});
    } catch (const RenderError& e) {
        logError("{} (use --headless to run without a window)", e.what());
        return false;
    }
    Input::openDevices();
    // The phone's vibration bridge becomes the gamepad's rumble on the desktop.
    VibrationBridge::instance().setBackend(
        makeRumbleBackend([](int ms) { Input::rumble(ms, 0.6f); }));
    return true;
}

void closeWindow() {
    platform::Render::closeWindow();
    platform::Input::closeDevices();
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
    // The language chosen on the settings screen takes effect from the next start on.
    if (!options.langGiven) game::LanguageSetting::applySaved();

    if (!openWindow(options)) return 1;
    installEngineSystems();
    if (!options.screenshotPath.empty()) {
        Render::scheduleScreenshot(options.screenshotPath, options.screenshotAt);
        Engine::addSystem(Phase::EndOfFrame, "screenshot-exit", [maxSeconds = options.maxSeconds] {
            // The run ends with the screenshot unless a longer run was asked for.
            if (maxSeconds < 0.f && !Render::screenshotsWritten().empty()) Engine::requestQuit();
        });
    }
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
    // What the frames and the end of the run share. In the browser the run outlives this call
    // (the page runs the frames), so it lives on the heap until the run ends.
    struct Run {
        AppOptions options;
        uint64_t seed = 0;
        BattleWatch watch;
        RunReport report;
        Clock::time_point start;
        int code = 0;
    };
    auto* run = new Run{options, seed, {}, {}, {}, 0};
    // The page's run goes on from the last result to the home screen, so that it shows the
    // whole flow; the desktop run stops at the result.
    const bool backHome = Host::isBrowser();
    Engine::addSystem(Phase::EndOfFrame, "battle-watch", [run, backHome] {
        run->watch.observe();
        const int battles = run->options.battles;
        if (battles <= 0 || run->watch.resultsShown() < battles) return;
        if (!backHome || Scenes::current() == kHomeScene) Engine::requestQuit();
    });

    Scenes::loadNow(first);

    if (options.maxSeconds > 0.f)
        run->report.reserveFrames(static_cast<std::size_t>(options.maxSeconds * 60.f) + 16);
    run->start = Clock::now();
    // Headless frames run back to back at a fixed 1/60 s; a windowed run advances by the real
    // time of the last frame and is paced to at most 60 Hz (vsync may pace it already).
    const bool realTime = !options.headless && !options.fixedFrames;
    const auto frame = [run, realTime](float seconds) {
        if (Engine::quitRequested()) return false;
        if (run->options.maxSeconds >= 0.f && GameTime::time() >= run->options.maxSeconds) return false;
        const auto frameStart = Clock::now();
        Engine::runFrame(realTime ? std::clamp(seconds, 0.001f, 0.1f) : kFrameSeconds);
        run->report.addFrame(msSince(frameStart));
        return true;
    };
    const auto done = [run] {
        const AppOptions& options = run->options;
        run->watch.finish();
        const double wallSeconds = msSince(run->start) / 1000.0;
        logInfo("stop after {} frames, {:.2f} s of game time, {:.3f} s of wall time", run->report.frames(),
                GameTime::time(), wallSeconds);
        if (!options.reportPath.empty() &&
            !run->report.write(options.reportPath, run->seed, GameTime::time(), wallSeconds, run->watch.battles()))
            run->code = 1;
        if (!options.screenshotPath.empty() && Render::screenshotsWritten().empty()) {
            logError("screenshot {} was not taken: the run ended before {} s of game time", options.screenshotPath,
                     options.screenshotAt);
            run->code = 1;
        }
        // Tear the world down while every facility its components use is still alive.
        World::get().destroyAll(true);
        SettingsStore::closeInstance();
        closeWindow();
        Host::finished(run->code, options.reportPath);
    };
    Host::run(realTime, frame, done);
    // In the browser the page runs the frames from here on, and the run stays for them.
    if (Host::isBrowser()) return 0;
    const int code = run->code;
    delete run;
    return code;
}

}  // namespace app
