// Frames through the real renderer. Needs a display (run it under xvfb-run on a server; there it
// measures Mesa's software renderer).
// First a battle-sized scene of N alike meshes (enemies, gems, coins in three shapes), 30
// particle effects and a HUD of 60 elements with Chinese labels, a world canvas bar and 20
// floating numbers; then the battle scene itself with N Enemy1s round the hero (as
// bench_battle places them), drawn as the game draws them. One line per N and scene:
//   render 1280x720 N=2000 median_ms=... p99_ms=... draw_calls=... triangles=... ...
//   battle 1280x720 N=2000 median_ms=... p99_ms=... draw_calls=... triangles=... meshes=... culled=...
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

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
#include "platform/fx/ParticleEffect.h"
#include "platform/input/Devices.h"
#include "platform/log/Log.h"
#include "platform/nav/Nav.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Render.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Ui.h"
#include "player/PlayerBase.h"

namespace {
// Window size shared by both scenes and repeated in each printed line; main may replace it before
// the first window opens.
int gWidth = 1280, gHeight = 720;
}  // namespace

namespace {

using namespace platform;

// Fills an engine that main has just reset and given its input, render and UI systems. Besides the
// N meshes, the amount of content is fixed, so differences between sizes come from the meshes.
void buildScene(int n) {
    SceneObject& ground = SceneObject::create("Ground");
    ground.addComponent<MeshRenderer>(Shape::Plane, Vec4{0.42f, 0.55f, 0.33f, 1.f});
    ground.transform().setLocalScale(Vec3{120.f, 1.f, 120.f});
    SceneObject& player = SceneObject::create("Player");
    player.addComponent<MeshRenderer>(Shape::Capsule, Vec4{0.25f, 0.55f, 1.f, 1.f}).groundShadow = true;
    const Shape shapes[] = {Shape::Box, Shape::Sphere, Shape::Cylinder};
    for (int i = 0; i < n; ++i) {
        SceneObject& o = SceneObject::create("Thing");
        auto& mr = o.addComponent<MeshRenderer>(shapes[i % 3], Vec4{0.85f, 0.2f, 0.15f, 1.f});
        mr.groundShadow = true;
        // Turning by the golden angle while the radius grows with the square root of i spreads the
        // meshes at roughly even density, without rows or spokes. Mesh 0 stands 3 units out, mesh
        // 100 at 3 + 10 * 0.9 = 12, and mesh 4999 at about 66.6.
        const float a = static_cast<float>(i) * 2.39996f, r = 3.f + std::sqrt(static_cast<float>(i)) * 0.9f;
        o.transform().setPosition(Vec3{std::cos(a) * r, 0.5f, std::sin(a) * r});
        o.transform().setLocalScale(Vec3{0.6f});
    }
    for (int i = 0; i < 30; ++i) {
        SceneObject& o = SceneObject::create("Burst");
        // The object stays inactive until its effect has its loop, rate, burst and position, so it
        // never becomes active half configured.
        o.setActive(false);
        auto& fx = o.addComponent<ParticleEffect>();
        fx.loop = true;
        fx.rate = 60.f;
        fx.bursts = {{0.f, 20}};
        // Six columns by five rows, 3 units apart: effect 0 is at x -8, z -6, effect 8 at x -2, z
        // -3, and effect 29 at x 7, z 6.
        o.transform().setPosition(
            Vec3{static_cast<float>(i % 6) * 3.f - 8.f, 1.f, static_cast<float>(i / 6) * 3.f - 6.f});
        o.setActive(true);
    }
    for (int i = 0; i < 20; ++i) {
        SceneObject& t = SceneObject::create("DEMAGE_TEXT");
        t.addComponent<WorldText>().setText(std::to_string(100 + i));
        t.transform().setPosition(Vec3{static_cast<float>(i) - 10.f, 2.f, 2.f});
    }
    SceneObject& cam = SceneObject::create("Main Camera");
    cam.addComponent<Camera>();
    cam.addComponent<FollowCamera>().target = player.ref();

    Canvas& bar = UiSystem::makeCanvas("HpGroup", CanvasMode::World);
    bar.object().transform().setParent(&player.transform(), false);
    bar.worldOffset = Vec3{0.f, 2.f, 0.f};
    UiSystem::makeImage("HpImg", bar.transform(), Vec4{0.2f, 0.9f, 0.2f, 1.f}, Vec2{100.f, 10.f});
    Canvas& hud = UiSystem::makeCanvas("Canvas");
    UiRect& column = UiSystem::makeRect("Rows", hud.transform(), Vec2{400.f, 600.f});
    column.object().addComponent<LayoutGroup>(LayoutDirection::Vertical, 4.f);
    // Thirty rows of one icon and one label make the 60 HUD elements. At 16 high they take 480 of
    // the column's 600, which leaves room for the gaps.
    for (int i = 0; i < 30; ++i) {
        UiRect& row = UiSystem::makeRect("Row", column.transform(), Vec2{400.f, 16.f});
        row.object().addComponent<LayoutGroup>(LayoutDirection::Horizontal, 6.f);
        UiSystem::makeImage("Icon", row.transform(), Vec4{1.f, 0.8f, 0.2f, 1.f}, Vec2{16.f, 16.f});
        UiSystem::makeLabel("Name", row.transform(), "变异森林 1-3", 14.f, Vec2{200.f, 16.f}).fitToText =
            true;
    }
}

// Takes the times by value because summarize sorts the vector it is given. The render counters are
// read once, after the timed frames, so they are a snapshot and not an average like allocs; call
// this before the engine is reset.
void printLine(const char* what, int n, std::vector<double> ms, double allocs) {
    const bench::FrameTimes times = bench::summarize(ms);
    const RenderStats& st = Render::stats();
    std::printf(
        "%s %dx%d N=%d median_ms=%.2f p99_ms=%.2f draw_calls=%d triangles=%ld meshes=%d culled=%d "
        "particles=%d "
        "allocs_per_frame=%.1f\n",
        what, gWidth, gHeight, n, times.median, times.p99, st.drawCalls, st.triangles, st.meshes, st.culled,
        st.particles, allocs);
    // Pushes the line out at once, so finished results survive a later size that crashes, even
    // when the output goes to a pipe.
    std::fflush(stdout);
}

std::vector<double> timeFrames(int frames) {
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        const auto t = std::chrono::steady_clock::now();
        Engine::runFrame(1.f / 60.f);
        // The interval is computed before push_back runs, so storing the result is not part of the
        // frame's time.
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
    }
    return ms;
}

// The battle scene with n Enemy1s that neither die nor hurt the hero.
void battleScenes(const std::vector<int>& sizes) {
    // The process id keeps runs side by side from deleting each other's folder. Clearing it first
    // removes what an earlier process with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("bench-render-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Files::setDataDir(dir);
    Engine::reset();
    Render::openWindow(WindowOptions{"bench", gWidth, gHeight, false, false, false});
    app::installEngineSystems();
    content::registerAll();
    if (const std::string failed = app::runStartupWork(); !failed.empty()) {
        std::fprintf(stderr, "%s\n", failed.c_str());
        return;
    }
    for (int n : sizes) {
        Scenes::loadNow("BattleScene");
        // The scene's objects start in this first frame, so the controller and its player are
        // looked up only afterwards.
        Engine::runFrame(1.f / 60.f);
        game::GameController* gc = game::GameController::Instance;
        if (!gc || !gc->playerScript || !gc->enemyCreateController) {
            std::fprintf(stderr, "battle scene did not start\n");
            return;
        }
        // Keeps waves from coming, as in the battle benchmark, so the crowd size stays what this
        // loop sets.
        gc->enemyCreateController->resumeController();
        // Enemies already there after the first frame get the same huge hit-point multiplier as
        // the pack; they stand in addition to the N spawned below.
        for (game::EnemyBase* early : gc->enemyScripts()) early->initCfg(1, 1e7f, 0.f);
        gc->playerScript->getImmune(1e9f);
        // With 500 or 2000 enemies the ring ends 30 units out; with 5000 it widens to sqrt(64 +
        // 5000 / 3.77), about 37.3.
        for (int i = 0; i < n; ++i) bench::spawnEnemy1(*gc, i, n, false);
        // The pack closes in on the hero first, as a real crowd stands.
        for (int i = 0; i < 240; ++i) Engine::runFrame(1.f / 60.f);
        // Read after the 240 settling frames, so allocations made while spawning and closing in
        // are left out of the average.
        const auto before = bench::allocationCount();
        const int frames = 60;
        const std::vector<double> ms = timeFrames(frames);
        printLine("battle", n, ms, static_cast<double>(bench::allocationCount() - before) / frames);
    }
    Engine::reset();
    Render::closeWindow();
    std::filesystem::remove_all(dir);
}

}  // namespace

// bench_render [WIDTH HEIGHT]: a tiny window shows the CPU side of the frame alone.
int main(int argc, char** argv) {
    if (argc == 3) {
        // atoi gives 0 for text that is not a number, so such an argument ends up as the minimum
        // of 64.
        gWidth = std::max(64, std::atoi(argv[1]));
        gHeight = std::max(64, std::atoi(argv[2]));
    }
    // A machine without a display gets a hint and exit code 0, so a script running all benchmarks
    // does not stop here.
    if (!std::getenv("DISPLAY")) {
        std::printf("render: needs a display; run it as: xvfb-run -a %s\n", "bench_render");
        return 0;
    }
    Log::setConsoleLevel(LogLevel::Warn);
    for (int n : {500, 2000, 5000}) {
        // Each size gets a reset engine and a new window, so nothing built for 500 meshes is drawn
        // or counted in the run with 2000. The systems are installed after the reset and before
        // buildScene uses them.
        Engine::reset();
        Render::openWindow(WindowOptions{"bench", gWidth, gHeight, false, false, false});
        Input::install();
        Render::install();
        UiSystem::install();
        buildScene(n);
        // Half a second of unmeasured frames lets first-time work finish before the times and the
        // allocation count begin.
        for (int i = 0; i < 30; ++i) Engine::runFrame(1.f / 60.f);
        const auto before = bench::allocationCount();
        const int frames = 120;
        const std::vector<double> ms = timeFrames(frames);
        printLine("render", n, ms, static_cast<double>(bench::allocationCount() - before) / frames);
        Engine::reset();
        Render::closeWindow();
    }
    // Runs last because it sets up the engine anew with the game's own systems and content, and
    // opens its own window of the same size.
    battleScenes({500, 2000, 5000});
    return 0;
}
