// The real executable in a window on the virtual display, steered by scripted device events
// (--input-script puts them into SDL's queue, so they take the way real ones take): the hero
// walks every way from the spawn, the battle pauses and goes on by every input, and a storm of
// random input ends with the battle moving on.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "GameProcess.h"
#include "support/VirtualDisplay.h"

namespace {

using nlohmann::json;

struct Point {
    double x = 0.0, z = 0.0;
};

struct Note {
    double gameSeconds = 0.0;
    Point hero;
};

// One windowed battle from the spawn, played by the script; the report it wrote.
json runScript(const std::string& name, const std::string& script) {
    TempDataDir data("steering-" + name);
    std::filesystem::create_directories(data.path);
    const auto scriptFile = data.path / "input.txt";
    std::ofstream(scriptFile) << script;
    const auto reportFile = data.path / "report.json";
    // The script ends the run with its quit; the timeout only guards against a hang.
    const GameRun run = runGame(
        "--scene BattleScene --fixed-frames --seed 3 --lang en --window 640x360 --input-script " +
        scriptFile.string() + " --report " + reportFile.string() + " --data-dir " + data.path.string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::ifstream in(reportFile);
    if (!in) {
        ADD_FAILURE() << "no report";
        return json::object();
    }
    return json::parse(in);
}

Note noteOf(const json& report, const std::string& name) {
    for (const json& n : report.value("notes", json::array()))
        if (n["name"] == name) {
            Note out;
            out.gameSeconds = n["game_seconds"].get<double>();
            if (n.contains("hero")) out.hero = Point{n["hero"][0].get<double>(), n["hero"][2].get<double>()};
            return out;
        }
    ADD_FAILURE() << "the report has no note " << name;
    return {};
}

double distance(Point a, Point b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

// The hero runs about 5 units a second: over 1.4 s of steering a free hero covers 7.
constexpr double kFreeRun = 4.0;

TEST(SteeringRunTest, EveryDirectionHeldFromTheSpawnMovesTheHeroThatWay) {
    REQUIRE_VIRTUAL_DISPLAY();
    struct Case {
        const char* name;
        std::string steer;  // script lines from 0.1 s on
        double dx, dz;      // the way the hero must go (up the screen is +z)
    };
    const Case cases[] = {
        {"W", "0.1 key W down\n", 0, 1},
        {"S", "0.1 key S down\n", 0, -1},
        {"A", "0.1 key A down\n", -1, 0},
        {"D", "0.1 key D down\n", 1, 0},
        {"up arrow", "0.1 key Up down\n", 0, 1},
        {"down arrow", "0.1 key Down down\n", 0, -1},
        {"left arrow", "0.1 key Left down\n", -1, 0},
        {"right arrow", "0.1 key Right down\n", 1, 0},
        {"W and A", "0.1 key W down\n0.1 key A down\n", -1, 1},
        {"W and D", "0.1 key W down\n0.1 key D down\n", 1, 1},
        {"S and A", "0.1 key S down\n0.1 key A down\n", -1, -1},
        {"S and D", "0.1 key S down\n0.1 key D down\n", 1, -1},
        {"the pad's stick down and left", "0.05 pad attach\n0.1 pad stick -0.7 -0.7\n", -1, -1},
        {"a touch dragged left",
         "0.1 touch 0 down 0.5 0.6\n0.12 touch 0 move 0.4 0.6\n0.14 touch 0 move 0.3 0.6\n", -1, 0},
        {"the mouse dragged down",
         "0.1 mouse down 0.5 0.5\n0.12 mouse move 0.5 0.7\n0.14 mouse move 0.5 0.9\n", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const json report = runScript("dir", "0.05 note start\n" + c.steer + "1.55 note end\n1.6 quit\n");
        const Note start = noteOf(report, "start"), end = noteOf(report, "end");
        const double len = std::hypot(c.dx, c.dz);
        const double moveX = end.hero.x - start.hero.x, moveZ = end.hero.z - start.hero.z;
        const double along = (moveX * c.dx + moveZ * c.dz) / len;
        const double across = std::fabs(moveX * c.dz - moveZ * c.dx) / len;
        EXPECT_GT(along, kFreeRun) << "from (" << start.hero.x << ", " << start.hero.z << ") to ("
                                   << end.hero.x << ", " << end.hero.z << ")";
        EXPECT_LT(across, 1.0) << "the way it was steered";
        EXPECT_EQ(report.value("errors", json::array()), json::array());
    }
}

// The pause panel opens and closes by every input, the battle stands still until steering comes,
// and steering of that input goes on.
TEST(SteeringRunTest, PauseAndResumeByEveryInput) {
    REQUIRE_VIRTUAL_DISPLAY();
    // The pause button at the top right; the panel's resume button in the middle (shares of the
    // 640 x 360 window).
    const std::string pauseBtn = "0.967 0.042", resumeBtn = "0.5 0.41";
    struct Way {
        const char* name;
        std::string open, close, steer;  // at 0.3 s, 0.9 s and 1.5 s
    };
    const Way ways[] = {
        {"keys", "0.3 key Escape down\n0.32 key Escape up\n", "0.9 key Escape down\n0.92 key Escape up\n",
         "1.5 key W down\n"},
        {"pad", "0 pad attach\n0.3 pad Start down\n0.32 pad Start up\n",
         "0.9 pad Start down\n0.92 pad Start up\n", "1.5 pad stick 0 1\n"},
        {"mouse", "0.3 mouse down " + pauseBtn + "\n0.32 mouse up " + pauseBtn + "\n",
         "0.9 mouse down " + resumeBtn + "\n0.92 mouse up " + resumeBtn + "\n",
         "1.5 mouse down 0.5 0.6\n1.52 mouse move 0.5 0.4\n1.54 mouse move 0.5 0.2\n"},
        {"touch", "0.3 touch 1 down " + pauseBtn + "\n0.32 touch 1 up " + pauseBtn + "\n",
         "0.9 touch 1 down " + resumeBtn + "\n0.92 touch 1 up " + resumeBtn + "\n",
         "1.5 touch 1 down 0.5 0.6\n1.52 touch 1 move 0.5 0.4\n1.54 touch 1 move 0.5 0.2\n"},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        const json report = runScript(w.name, w.open + "0.6 note paused\n" + w.close + "1.4 note waiting\n" +
                                                  w.steer + "3.0 note steered\n3.05 quit\n");
        const Note paused = noteOf(report, "paused"), waiting = noteOf(report, "waiting"),
                   steered = noteOf(report, "steered");
        EXPECT_LT(paused.gameSeconds, 0.4) << "the panel stopped the battle";
        EXPECT_NEAR(waiting.gameSeconds, paused.gameSeconds, 1e-6) << "closed, the battle waits for steering";
        EXPECT_LT(distance(paused.hero, waiting.hero), 1e-3);
        EXPECT_GT(steered.gameSeconds - waiting.gameSeconds, 1.2) << "steering went on";
        EXPECT_GT(steered.hero.z - waiting.hero.z, kFreeRun) << "up the screen";
        EXPECT_EQ(report.value("errors", json::array()), json::array());
    }
}

// Random keys, clicks, touches, pad buttons, focus changes and resizes (upright ones too) for
// three seconds; then the window is put right, the panel closed with resume, and D held.
TEST(SteeringRunTest, AnInputStormEndsWithTheBattleMovingOn) {
    REQUIRE_VIRTUAL_DISPLAY();
    std::mt19937 rng(23);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto share = [&rng] { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); };
    const char* keys[] = {"W",     "A",     "S",      "D",     "Up", "Down", "Left",
                          "Right", "Space", "Escape", "Enter", "1",  "2",    "3"};
    const char* padButtons[] = {"A", "B", "Start", "DpadLeft", "DpadRight"};
    const char* windows[] = {"640 360", "360 640", "800 450", "500 500", "320 200"};
    std::ostringstream s;
    s << "0 pad attach\n";
    for (int i = 0; i < 300; ++i) {
        const double at = 0.1 + i * 0.01;
        s << at << ' ';
        switch (pick(8)) {
            case 0:
            case 1:
            case 2:
                s << "key " << keys[pick(14)] << (pick(2) ? " down" : " up");
                break;
            case 3:
                s << "mouse "
                  << (pick(3) == 0 ? "move"
                      : pick(2)    ? "down"
                                   : "up")
                  << ' ' << share() << ' ' << share();
                break;
            case 4:
                s << "touch " << pick(3) << ' '
                  << (pick(3) == 0 ? "move"
                      : pick(2)    ? "down"
                                   : "up")
                  << ' ' << share() << ' ' << share();
                break;
            case 5:
                s << "pad " << padButtons[pick(5)] << (pick(2) ? " down" : " up");
                break;
            case 6:
                s << "focus " << (pick(2) ? "lost" : "gained");
                break;
            default:
                s << "window " << windows[pick(5)];
                break;
        }
        s << '\n';
    }
    // Everything let go, the window landscape and focused again.
    for (const char* k : keys) s << "3.2 key " << k << " up\n";
    for (const char* b : padButtons) s << "3.2 pad " << b << " up\n";
    s << "3.2 mouse up 0.5 0.5\n3.2 touch 0 up 0.5 0.5\n3.2 touch 1 up 0.5 0.5\n3.2 touch 2 up 0.5 0.5\n";
    s << "3.2 window 640 360\n3.2 focus gained\n";
    // The pause button opens the panel unless it is up; Escape then either goes a page back or
    // closes it; the button again brings it up on its main page in both cases; resume closes it.
    s << "3.8 mouse down 0.967 0.042\n3.82 mouse up 0.967 0.042\n";
    s << "4.4 key Escape down\n4.42 key Escape up\n";
    s << "5.0 mouse down 0.967 0.042\n5.02 mouse up 0.967 0.042\n";
    s << "5.6 mouse down 0.5 0.41\n5.62 mouse up 0.5 0.41\n";
    s << "6.0 note before\n6.1 key D down\n7.6 note after\n7.65 quit\n";
    const json report = runScript("storm", s.str());
    const Note before = noteOf(report, "before"), after = noteOf(report, "after");
    EXPECT_GT(after.gameSeconds - before.gameSeconds, 1.2) << "the battle goes on";
    EXPECT_GT(after.hero.x - before.hero.x, 2.0) << "and the hero with it";
    ASSERT_EQ(report.value("battles", json::array()).size(), 1u);
    EXPECT_EQ(report["battles"][0]["result"], "Unfinished") << "the battle is still running";
    EXPECT_EQ(report.value("errors", json::array()), json::array());
}

// A script the run cannot play is refused before anything starts, as a bad argument is.
TEST(SteeringRunTest, AScriptThatCannotBePlayedIsRefusedAtTheStart) {
    TempDataDir data("steering-refused");
    std::filesystem::create_directories(data.path);
    const auto good = data.path / "good.txt", bad = data.path / "bad.txt", report = data.path / "report.json";
    std::ofstream(good) << "0 key W down\n1 quit\n";
    std::ofstream(bad) << "0 key W down\n0.5 key Q down\n";
    struct Case {
        const char* name;
        std::string args;
    };
    const Case cases[] = {
        {"headless", "--headless --input-script " + good.string()},
        {"a faulty line", "--fixed-frames --input-script " + bad.string()},
        {"a missing file", "--fixed-frames --input-script " + (data.path / "none.txt").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = runGame(c.args + " --scene BattleScene --report " + report.string() +
                                    " --data-dir " + data.path.string());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_FALSE(std::filesystem::exists(report)) << "nothing ran";
    }
}

}  // namespace
