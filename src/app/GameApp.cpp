#include "app/GameApp.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "app/BattleWatch.h"
#include "app/EngineSetup.h"
#include "app/PortraitGuard.h"
#include "app/RunReport.h"
#include "app/StartupWork.h"
#include "app/bot/BotPlayer.h"
#include "content/Content.h"
#include "core/GlobalData.h"
#include "core/SoundConst.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/host/Host.h"
#include "platform/input/Devices.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"
#include "platform/log/Singletons.h"
#include "platform/random/Random.h"
#include "platform/render/Render.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Controls.h"
#include "platform/vibration/VibrationBridge.h"
#include "screen/GameSettings.h"
#include "screen/SaveNotice.h"
#include "startup/LoaingScene.h"
#include "ui/home/LanguageSetting.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrameSeconds = 1.f / 60.f;
constexpr const char* kHomeScene = "HomeScene";

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// A windowed run opens the window and the devices before the systems install, so that the
// UI finds its font; a headless run keeps SDL's video closed and uses the null renderer.
bool openWindow(const AppOptions& options) {
    using namespace platform;
    if (options.headless) return true;
    try {
        WindowOptions window;
        window.width = options.windowWidth;
        window.height = options.windowHeight;
        window.fitToScreen = true;
        Render::openWindow(window);
    } catch (const RenderError& e) {
        logError("{} (use --headless to run without a window)", e.what());
        return false;
    }
    Input::openDevices();
    // The phone's vibration bridge becomes the gamepad's rumble on the desktop, and the
    // phone's own vibration in the browser.
    VibrationBridge::instance().setBackend(Host::isBrowser()
                                               ? makeBrowserVibrationBackend()
                                               : makeRumbleBackend([](int ms) { Input::rumble(ms, 0.6f); }));
    return true;
}

// SIGINT and SIGTERM end a headless run after the frame in progress, with its report, as the
// window's close does for a windowed run.
std::atomic<int> stopSignal{0};
extern "C" void onStopSignal(int sig) {
    stopSignal.store(sig);
}
void catchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}

// The loading scene stopped at a failed step (its screen says which).
bool startupStopped() {
    const game::LoaingScene* loading = game::LoaingScene::current;
    return loading && !loading->startupSucceeded() && !loading->startupFailure().empty();
}

void closeWindow() {
    platform::Render::closeWindow();
    platform::Input::closeDevices();
}

}  // namespace

int runGame(const AppOptions& options) {
    using namespace platform;
    if (!options.dataDir.empty()) Files::setDataDir(options.dataDir);
    // One copy of the game per data folder: the claim comes before the log, which a second copy
    // would otherwise truncate. A folder that cannot be claimed is reported by the loading
    // screen (or the start-up work of --scene); the log then goes to the console only.
    const Files::DataDirClaim& claim = Files::claimDataDir();
    if (claim.ok) {
        Log::openFile((Files::dataDir() / "game.log").string());
    } else {
        logError("the data folder cannot be used: {}", claim.problem);
    }
    if (options.headless) catchStopSignals();

    const uint64_t seed = options.seedGiven ? options.seed : std::random_device{}();
    Random::seed(seed);
    logInfo("start: seed {}, data in {}", seed, Files::dataDirPath().string());
    game::GlobalData::Instance().language =
        options.lang == "en" ? game::LanguageEnum::EN : game::LanguageEnum::CN;
    // The language chosen on the settings screen takes effect from the next start on.
    if (!options.langGiven && claim.ok) {
        try {
            game::LanguageSetting::applySaved();
        } catch (const StoreError& e) {
            logWarn("the saved language is not readable: {}", e.what());
        }
    }

    if (!openWindow(options)) return 1;
    platform::Audio::open(!options.headless);
    // The sound and display settings apply from the start; an unreadable store keeps the defaults.
    try {
        if (claim.ok) game::GameSettings::Instance().load();
    } catch (const StoreError& e) {
        logWarn("the saved sound and display settings are not readable: {}", e.what());
        game::GameSettings::Instance().apply();
    }
    platform::Selectable::clickFeedback = [] {
        platform::Audio::play(game::SoundConst::UiTap, platform::SoundBus::Ui);
    };
    installEngineSystems();
    // A write the save refused waits in memory: retried once a frame, and the player told.
    game::SaveNotice::reset();
    Engine::addSystem(Phase::EndOfFrame, "save-notice", [] { game::SaveNotice::frame(); });
    if (!options.screenshotPath.empty()) {
        Render::scheduleScreenshot(options.screenshotPath, options.screenshotAt);
        Engine::addSystem(Phase::EndOfFrame, "screenshot-exit",
                          [maxSeconds = options.maxSeconds, at = options.screenshotAt] {
                              // The run ends with the screenshot unless a longer run was asked for; a
                              // screenshot that could not be written ends it too (the error is in the log).
                              if (maxSeconds >= 0.f) return;
                              const bool written = !Render::screenshotsWritten().empty();
                              if (written || GameTime::time() > at + 1.f) Engine::requestQuit();
                          });
    }
    content::registerAll();
    std::string first = options.scene.empty() ? content::kFirstScene : options.scene;
    if (!Scenes::has(first)) {
        if (!options.scene.empty()) {
            logError("unknown scene \"{}\"", first);
            return 2;
        }
        first = content::kEmptyScene;
    }
    bool startupWorkFailed = false;
    if (first != content::kFirstScene && first != content::kEmptyScene) {
        // A later scene needs what the loading scene would have done; without it the run ends
        // at once, with its report.
        if (const std::string failed = runStartupWork(); !failed.empty()) {
            logError("start-up failed: {}", failed);
            startupWorkFailed = true;
            Engine::requestQuit();
        }
    }

    if (!options.headless) PortraitGuard::create();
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
        bool startupWorkFailed = false;
        BattleWatch watch;
        RunReport report;
        Clock::time_point start;
        int code = 0;
    };
    auto* run = new Run{options, seed, startupWorkFailed, {}, {}, {}, 0};
    // The page's run goes on from the last result to the home screen, so that it shows the
    // whole flow; the desktop run stops at the result.
    const bool backHome = Host::isBrowser();
    Engine::addSystem(Phase::EndOfFrame, "battle-watch", [run, backHome] {
        const AppOptions& runOptions = run->options;
        run->watch.observe();
        if (runOptions.battles > 0 && run->watch.resultsShown() >= runOptions.battles &&
            (!backHome || Scenes::current() == kHomeScene))
            Engine::requestQuit();
        // Headless, nobody reads a loading screen that stopped: the run ends with its report.
        if (runOptions.headless && startupStopped()) Engine::requestQuit();
        if (const int sig = stopSignal.load()) {
            logInfo("stopping on signal {}", sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "?");
            Engine::requestQuit();
        }
    });

    if (!startupWorkFailed) Scenes::loadNow(first);
    if (!options.inputScript.empty())
        platform::InputScript::play(options.inputScript, [run](const platform::InputScript::Event& e) {
            if (e.kind == "shot") {
                Render::requestScreenshot(e.args[0]);
            } else {
                run->report.addNote(e.args[0]);
            }
        });

    run->start = Clock::now();
    // Headless frames run back to back at a fixed 1/60 s; a windowed run advances by the real
    // time of the last frame and is paced to the chosen frame rate (vsync may pace it already).
    // Only real-time frames say how long the device takes, so only they move the automatic
    // render scale.
    const bool realTime = !options.headless && !options.fixedFrames;
    Render::allowAutomaticScale(realTime);
    const auto frame = [run, realTime](float seconds) {
        if (Engine::quitRequested()) return false;
        if (run->options.maxSeconds >= 0.f && GameTime::time() >= run->options.maxSeconds) return false;
        const auto frameStart = Clock::now();
        Engine::runFrame(realTime ? std::clamp(seconds, 0.001f, 0.1f) : kFrameSeconds);
        run->report.addFrame(msSince(frameStart));
        return true;
    };
    const auto done = [run] {
        const AppOptions& runOptions = run->options;
        run->watch.finish();
        const double wallSeconds = msSince(run->start) / 1000.0;
        logInfo("stop after {} frames, {:.2f} s of game time, {:.3f} s of wall time", run->report.frames(),
                GameTime::time(), wallSeconds);
        if (startupStopped() || run->startupWorkFailed) run->code = 1;
        // Values the save refused are waited for a while; what is still refused then is lost,
        // and the run fails. A window draws each line once, with no time passing, so that the
        // game does not go on under a run that is ending.
        const bool windowed = !runOptions.headless;
        if (!Host::isBrowser() && !game::SaveNotice::finishRun({}, [windowed] {
                if (windowed) Engine::runFrame(0.f);
            })) {
            run->code = 1;
            // Long enough to read the line before the window closes.
            if (windowed) std::this_thread::sleep_for(std::chrono::seconds(3));
        }
        if (!runOptions.reportPath.empty() &&
            !run->report.write(runOptions.reportPath, run->seed, GameTime::time(), wallSeconds,
                               run->watch.battles()))
            run->code = 1;
        if (!runOptions.screenshotPath.empty() && Render::screenshotsWritten().empty()) {
            logError("screenshot {} was not taken: the run ended before {} s of game time",
                     runOptions.screenshotPath, runOptions.screenshotAt);
            run->code = 1;
        }
        // Put every singleton back (the worlds first, the store last) while every facility
        // their parts use is still alive.
        Singletons::resetAll();
        Audio::close();
        closeWindow();
        Files::releaseDataDir();
        Host::finished(run->code, runOptions.reportPath);
    };
    Host::run(realTime, frame, done);
    // In the browser the page runs the frames from here on, and the run stays for them.
    if (Host::isBrowser()) return 0;
    const int code = run->code;
    delete run;
    return code;
}

}  // namespace app
