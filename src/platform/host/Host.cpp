#include "platform/host/Host.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Render.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform::Host {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;

double secondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

#ifdef __EMSCRIPTEN__
// The page is hidden (another tab, the screen off) or asks for a pause (a phone held upright,
// see page/index.html).
// The JavaScript is kept as written: a C++ formatter would split its "===".
// clang-format off
EM_JS(int, game_page_paused, (), { return document.hidden || Module.gameBlocked ? 1 : 0; });
// clang-format on

// Each scene loaded is appended to Module.gameScenes, for the page and its tests.
// clang-format off
EM_JS(void, game_page_scene, (const char* name), {
    Module.gameScenes = Module.gameScenes || [];
    Module.gameSceneTimes = Module.gameSceneTimes || [];
    Module.gameScenes.push(UTF8ToString(name));
    Module.gameSceneTimes.push(performance.now());
});
// clang-format on

// An unpaced run (headless, or fixed 1/60 s frames) fast-forwards: each display frame runs
// game frames back to back for this long, and draws only the last.
constexpr double kSliceSeconds = 0.025;

struct PageLoop {
    std::string scene;
    std::function<bool(float)> frame;
    std::function<void()> done;
    bool paced = true;
    Clock::time_point last{};
    bool first = true;
    bool paused = false;
    bool ended = false;
};

PageLoop& loop() {
    // Never freed: the page may call in until it is closed.
    static auto* l = new PageLoop();
    return *l;
}

void pause(PageLoop& l, bool paused) {
    if (paused == l.paused) return;
    l.paused = paused;
    if (paused) {
        Input::releaseAllPointers();
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) Input::feedKey(static_cast<Key>(k), false);
        logInfo("the page is hidden or held upright: the game pauses");
    } else {
        // The first frame back counts as a fresh one: the paused time is skipped.
        l.first = true;
        logInfo("the game goes on");
    }
}

// Runs one game frame; false when the run has ended.
bool runOne(PageLoop& l, float seconds) {
    const bool more = l.frame(seconds);
    if (Scenes::current() != l.scene) {
        l.scene = Scenes::current();
        game_page_scene(l.scene.c_str());
    }
    if (more) return true;
    l.ended = true;
    emscripten_cancel_main_loop();
    Render::skipDrawing(false);
    l.done();
    return false;
}

void pageFrame() {
    PageLoop& l = loop();
    if (l.ended) return;
    pause(l, game_page_paused() != 0);
    if (l.paused) return;
    const Clock::time_point now = Clock::now();
    if (!l.paced) {
        // The frames' own clock is fixed: as many as fit in the slice, the last one drawn.
        double longest = 0.0;
        for (;;) {
            const Clock::time_point start = Clock::now();
            const bool last = secondsBetween(now, start) + 2.0 * longest >= kSliceSeconds;
            Render::skipDrawing(!last);
            if (!runOne(l, static_cast<float>(kFrameSeconds)) || last) return;
            longest = std::max(longest, secondsBetween(start, Clock::now()));
        }
    }
    // At 30 frames a second every other display frame is skipped (a little early counts as
    // due: display frames are not evenly spaced).
    if (!l.first && secondsBetween(l.last, now) < 1.0 / Render::frameRate() - 0.004) return;
    const float seconds =
        l.first ? static_cast<float>(kFrameSeconds) : static_cast<float>(secondsBetween(l.last, now));
    l.first = false;
    l.last = now;
    runOne(l, seconds);
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// For the page's tests: the world position of the first active object with the tag, as
// "x y z", or "" when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* game_tagged_position(const char* tag) {
    static std::string text;
    text.clear();
    if (const SceneObject* o = SceneObject::findWithTag(tag)) {
        const Vec3 p = o->transform().position();
        text = std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
    }
    return text.c_str();
}
#endif

bool isBrowser() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

void run(bool paced, std::function<bool(float)> frame, std::function<void()> done) {
#ifdef __EMSCRIPTEN__
    PageLoop& l = loop();
    l.paced = paced;
    l.frame = std::move(frame);
    l.done = std::move(done);
    emscripten_set_main_loop(pageFrame, 0, 0);
#else
    float seconds = static_cast<float>(kFrameSeconds);
    while (true) {
        const Clock::time_point start = Clock::now();
        if (!frame(seconds)) break;
        if (paced) {
            std::this_thread::sleep_until(start + std::chrono::duration<double>(1.0 / Render::frameRate()));
            seconds = static_cast<float>(secondsBetween(start, Clock::now()));
        }
    }
    done();
#endif
}

bool pagePaused() {
#ifdef __EMSCRIPTEN__
    return loop().paused;
#else
    return false;
#endif
}

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(void, game_page_finished, (int code, const char* report), {
    if (Module.onGameFinished) Module.onGameFinished(code, UTF8ToString(report));
});
// clang-format on
#endif

void finished(int exitCode, const std::string& reportFile) {
#ifdef __EMSCRIPTEN__
    game_page_finished(exitCode, reportFile.c_str());
#else
    (void)exitCode;
    (void)reportFile;
#endif
}

}  // namespace platform::Host
