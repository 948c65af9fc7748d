/*
 * Starts the real game executable without a window through runGame and judges it from outside, by
 * its exit code and the JSON report on standard output, once for a short good run and once for
 * arguments it has to refuse.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameProcess.h"

namespace {

TEST(HeadlessRunTest, AFiveSecondRunReportsItsFramesAndTime) {
    TempDataDir data("headless-run");
    const GameRun run =
        runGame("--headless --seed 11 --max-seconds 5 --report - --data-dir " + data.path.string());
    // Stops here on a failed run, since parse would throw on output that is not JSON and hide the
    // exit code.
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["seed"], 11);
    EXPECT_EQ(report["frames"], 300) << "5 s at a fixed 1/60 s";
    EXPECT_NEAR(report["game_seconds"].get<double>(), 5.0, 0.02);
    EXPECT_GE(report["wall_seconds"].get<double>(), 0.0);
    for (const char* key : {"median", "p99", "max"}) EXPECT_TRUE(report["frame_ms"].contains(key)) << key;
    EXPECT_LE(report["frame_ms"]["median"].get<double>(), report["frame_ms"]["max"].get<double>());
    EXPECT_FALSE(report["scenes"].empty());
    EXPECT_TRUE(report["errors"].is_array());
    EXPECT_TRUE(std::filesystem::exists(data.path / "game.log"));
}

TEST(HeadlessRunTest, BadArgumentsExitWithAnErrorAndNoReport) {
    TempDataDir data("headless-bad-args");
    // Each bad argument follows otherwise valid ones, so it alone can cause the exit code 2.
    for (const char* args :
         {"--max-seconds -3", "--seed notanumber", "--no-such-option", "--scene NoSuchScene"}) {
        const GameRun run =
            runGame(std::string("--headless --report - --data-dir ") + data.path.string() + " " + args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_EQ(run.out.find("\"frames\""), std::string::npos) << args;
    }
}

}  // namespace
