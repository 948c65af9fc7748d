#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

namespace app {

std::optional<AppOptions> parseOptions(int argc, char** argv, int& exitCode) {
    AppOptions o;
    CLI::App cli{"Swarmfire: steer, survive the waves, collect the gems."};
    cli.add_flag("--headless", o.headless, "No window; a null renderer, frames as fast as the CPU allows");
    auto* seed = cli.add_option("--seed", o.seed, "Seed of the run's random generator");
    cli.add_option("--data-dir", o.dataDir, "Folder for the save, the log and other written files");
    cli.add_option("--scene", o.scene, "Start in this scene after the start-up work");
    cli.add_option("--max-seconds", o.maxSeconds, "Stop after this much game time")->check(CLI::NonNegativeNumber);
    cli.add_option("--report", o.reportPath, "Write the run report as JSON to FILE, or - for stdout");
    cli.add_flag("--fixed-frames", o.fixedFrames,
                 "Every frame advances 1/60 s of game time, so a window replays the headless run of a seed");
    cli.add_flag("--bot", o.bot, "The built-in player logs in, clicks through the screens and plays");
    cli.add_option("--battles", o.battles, "Stop after N battles have shown their result")->check(CLI::PositiveNumber);
    auto* lang = cli.add_option("--lang", o.lang, "Interface language: cn (Chinese, the default) or en")
        ->transform(CLI::IsMember({"cn", "en"}, CLI::ignore_case));
    cli.add_option("--screenshot", o.screenshotPath,
                   "Save the frame at --screenshot-at (or the first frame) as a PNG, then stop unless "
                   "--max-seconds asks for more");
    auto* shotAt = cli.add_option("--screenshot-at", o.screenshotAt, "Game time in seconds of the screenshot")
                       ->check(CLI::NonNegativeNumber);
    try {
        cli.parse(argc, argv);
        if (shotAt->count() > 0 && o.screenshotPath.empty())
            throw CLI::ValidationError("--screenshot-at", "needs --screenshot FILE");
        if (!o.screenshotPath.empty() && o.headless)
            throw CLI::ValidationError("--screenshot", "needs a window: drop --headless");
    } catch (const CLI::ParseError& e) {
        exitCode = cli.exit(e);
        if (exitCode != 0) exitCode = 2;
        return std::nullopt;
    }
    o.seedGiven = seed->count() > 0;
    o.langGiven = lang->count() > 0;
    o.screenshotAtGiven = shotAt->count() > 0;
    exitCode = 0;
    return o;
}

}  // namespace app
