// Frames of a battle-sized scene through the real renderer: N alike meshes (enemies, gems,
// coins in three shapes), 30 particle effects and a HUD of 60 elements with Chinese labels,
// a world canvas bar and 20 floating numbers. Needs a display (run it under xvfb-run on a
// server; there it measures Mesa's software renderer). Prints one line per N:
//   render N=2000 median_ms=... p99_ms=... draw_calls=... allocs_per_frame=...
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AllocCounter.h"
#include "FrameTimes.h"
#include "platform/engine/Engine.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/input/Devices.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Render.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Ui.h"

namespace {
// Used for every size of a run; two command-line arguments replace them before the first window
// opens.
int gWidth = 1280, gHeight = 720;
}  // namespace

namespace {

using namespace platform;

void buildScene(int n) {
    SceneObject& ground = SceneObject::create("Ground");
    ground.addComponent<MeshRenderer>(Shape::Plane, Vec4{0.42f, 0.55f, 0.33f, 1.f});
    ground.transform().setLocalScale(Vec3{120.f, 1.f, 120.f});
    SceneObject& player = SceneObject::create("Player");
    player.addComponent<MeshRenderer>(Shape::Capsule, Vec4{0.25f, 0.55f, 1.f, 1.f}).groundShadow = true;
    // The index modulo 3 deals the shapes out in turn, so each gets a third of the n objects, and
    // they share one colour and one scale.
    const Shape shapes[] = {Shape::Box, Shape::Sphere, Shape::Cylinder};
    for (int i = 0; i < n; ++i) {
        SceneObject& o = SceneObject::create("Thing");
        auto& mr = o.addComponent<MeshRenderer>(shapes[i % 3], Vec4{0.85f, 0.2f, 0.15f, 1.f});
        mr.groundShadow = true;
        // A sunflower spiral: each step turns about 137.5 degrees, and the radius grows with the
        // square root of the index, which keeps the density roughly even as n rises. Object 0
        // stands 3 units from the player and object 100 stands 3 + 10 * 0.9 = 12 units out.
        const float a = static_cast<float>(i) * 2.39996f, r = 3.f + std::sqrt(static_cast<float>(i)) * 0.9f;
        o.transform().setPosition(Vec3{std::cos(a) * r, 0.5f, std::sin(a) * r});
        o.transform().setLocalScale(Vec3{0.6f});
    }
    for (int i = 0; i < 30; ++i) {
        SceneObject& o = SceneObject::create("Burst");
        // The object stays inactive while loop, rate and bursts are filled in, so the effect is
        // switched on with its settings complete.
        o.setActive(false);
        auto& fx = o.addComponent<ParticleEffect>();
        fx.loop = true;
        fx.rate = 60.f;
        fx.bursts = {{0.f, 20}};
        // Six columns and five rows, 3 units apart, the row coming from whole-number division:
        // effect 0 is at x -8, z -6 and effect 29 at x 7, z 6.
        o.transform().setPosition(
            Vec3{static_cast<float>(i % 6) * 3.f - 8.f, 1.f, static_cast<float>(i / 6) * 3.f - 6.f});
        o.setActive(true);
    }
    for (int i = 0; i < 20; ++i) {
        SceneObject& t = SceneObject::create("DEMAGE_TEXT");
        // The texts run from 100 to 119, so no two of the numbers are the same string.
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
    // Each row holds one icon and one label, which makes the 60 HUD elements. The rows' own
    // heights add up to 30 * 16 = 480 of the column's 600.
    for (int i = 0; i < 30; ++i) {
        UiRect& row = UiSystem::makeRect("Row", column.transform(), Vec2{400.f, 16.f});
        row.object().addComponent<LayoutGroup>(LayoutDirection::Horizontal, 6.f);
        UiSystem::makeImage("Icon", row.transform(), Vec4{1.f, 0.8f, 0.2f, 1.f}, Vec2{16.f, 16.f});
        UiSystem::makeLabel("Name", row.transform(), "变异森林 1-3", 14.f, Vec2{200.f, 16.f}).fitToText =
            true;
    }
}

}  // namespace

// bench_render [WIDTH HEIGHT]: a tiny window shows the CPU side of the frame alone.
int main(int argc, char** argv) {
    // Any other number of arguments leaves the default size. Text that is no number reads as 0 and
    // is raised to 64, like any smaller size.
    if (argc == 3) {
        gWidth = std::max(64, std::atoi(argv[1]));
        gHeight = std::max(64, std::atoi(argv[2]));
    }
    // Without a display nothing is measured, yet the exit code is 0, so a script that runs the
    // benchmarks does not stop here.
    if (!std::getenv("DISPLAY")) {
        std::printf("render: needs a display; run it as: xvfb-run -a %s\n", "bench_render");
        return 0;
    }
    Log::setConsoleLevel(LogLevel::Warn);
    for (int n : {500, 2000, 5000}) {
        // Each size starts from an empty engine and a new window, with the systems installed
        // before buildScene creates objects for them.
        Engine::reset();
        Render::openWindow(WindowOptions{"bench", gWidth, gHeight, false, false, false});
        Input::install();
        Render::install();
        UiSystem::install();
        buildScene(n);
        // Half a second of game time runs unmeasured, to keep the first frames' set-up work out of
        // the figures.
        for (int i = 0; i < 30; ++i) Engine::runFrame(1.f / 60.f);
        std::vector<double> ms;
        // The counter runs from process start, so only the difference over the measured frames
        // leaves out scene building and warm-up.
        const auto before = bench::allocationCount();
        const int frames = 120;
        for (int i = 0; i < frames; ++i) {
            const auto t = std::chrono::steady_clock::now();
            Engine::runFrame(1.f / 60.f);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
        }
        const double allocs = static_cast<double>(bench::allocationCount() - before) / frames;
        // Sorts ms in place, so the frame order is gone afterwards. With 120 frames the median is
        // the 60th value and the 99th percentile the 119th, the second slowest frame.
        const bench::FrameTimes times = bench::summarize(ms);
        std::printf(
            "render %dx%d N=%d median_ms=%.2f p99_ms=%.2f draw_calls=%d particles=%d allocs_per_frame=%.1f\n",
            gWidth, gHeight, n, times.median, times.p99, Render::stats().drawCalls,
            Render::stats().particles, allocs);
        // The statistics are printed before this reset, and the scene is torn down while its
        // window is still open.
        Engine::reset();
        Render::closeWindow();
    }
    return 0;
}
