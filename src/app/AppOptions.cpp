/*
 * Turns argv into checked AppOptions, or into a printed message and an exit code. A scan over the
 * raw words first looks for options without a value, then CLI11 parses, needValue checks what
 * arrived, and the texts are converted and the options checked against each other. Each step
 * reports a bad argument by throwing a CLI::ParseError, so one catch at the end deals with them
 * and with --help. The option pointers stay in use after the parse, because their counts tell a
 * given option from a default.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include "platform/files/Files.h"

namespace app {
namespace {

// Values are taken as text and checked here, so that every bad value gets a plain message
// naming the option, and a missing value is never filled with the next option.
struct Texts {
    std::string seed, battles, maxSeconds, screenshotAt, window;
};

// Covers the values that the scan over argv lets through: an empty word, as in --seed "", and a
// joined one, as in --seed=--bot, which does not equal the option's name. An option that was not
// given passes, so its default stays.
void needValue(const CLI::Option* opt, const std::string& value, const char* what) {
    if (opt->count() == 0) return;
    if (value.empty()) throw CLI::ValidationError(opt->get_name(), std::string("needs ") + what);
    // Searching backwards from position 0 tests the prefix only. A single dash passes, which
    // --report needs for stdout.
    if (value.rfind("--", 0) == 0)
        throw CLI::ValidationError(
            opt->get_name(), std::string("needs ") + what + ", but the next word is the option " + value);
}

// Both limits are inclusive. The callers that cast the result to int rely on hi being small enough
// for it.
uint64_t wholeNumber(const std::string& name, const std::string& text, uint64_t lo, uint64_t hi,
                     const std::string& expected) {
    uint64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // The number must fill the whole text: "12x" stops at the x, so ptr is not end. from_chars
    // skips no blanks and takes no sign here, so " 5", "+5" and "-5" fail, and a number above
    // 2^64-1 comes back with an error in ec.
    if (text.empty() || ec != std::errc() || ptr != end || v < lo || v > hi)
        throw CLI::ValidationError(name, "expected " + expected + ", got \"" + text + "\"");
    return v;
}

// Refuses negative numbers, so the default of -1 in maxSeconds keeps its meaning of no limit.
float seconds(const std::string& name, const std::string& text) {
    const std::string expected = "a number of seconds, 0 or more, got \"" + text + "\"";
    double v = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // from_chars also reads "inf" and "nan", hence the isfinite test. The upper limit guards the
    // cast below: 1e39 fits a double but not a float, whose largest value is about 3.4e38.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v) || v < 0.0 ||
        v > static_cast<double>(std::numeric_limits<float>::max()))
        throw CLI::ValidationError(name, "expected " + expected);
    return static_cast<float>(v);
}

}  // namespace

std::optional<AppOptions> parseOptions(int argc, char** argv, int& exitCode) {
    // CLI11 holds references to the fields of o and t and fills them during the parse, so both
    // have to outlive that call.
    AppOptions o;
    Texts t;
    CLI::App cli{"Swarmfire: steer, survive the waves, collect the gems."};
    cli.add_flag("--headless", o.headless, "No window; a null renderer, frames as fast as the CPU allows");
    auto* seed = cli.add_option("--seed", t.seed, "Seed of the run's random generator (0 to 2^64-1)");
    auto* dataDir =
        cli.add_option("--data-dir", o.dataDir, "Folder for the save, the log and other written files");
    auto* scene = cli.add_option("--scene", o.scene, "Start in this scene after the start-up work");
    auto* maxSeconds = cli.add_option("--max-seconds", t.maxSeconds, "Stop after this much game time");
    auto* report =
        cli.add_option("--report", o.reportPath, "Write the run report as JSON to FILE, or - for stdout");
    cli.add_flag("--fixed-frames", o.fixedFrames,
                 "Every frame advances 1/60 s of game time, so a window replays the headless run of a seed");
    cli.add_flag("--bot", o.bot, "The built-in player logs in, clicks through the screens and plays");
    auto* battles = cli.add_option("--battles", t.battles, "Stop after N battles have shown their result");
    // The transform replaces the typed word with the matching list entry, so "EN" is stored as
    // "en" and later comparisons can be exact. Other words, the empty one included, are refused,
    // which is why needValue is not called for this option.
    auto* lang = cli.add_option("--lang", o.lang, "Interface language: cn (Chinese, the default) or en")
                     ->transform(CLI::IsMember({"cn", "en"}, CLI::ignore_case));
    auto* shot =
        cli.add_option("--screenshot", o.screenshotPath,
                       "Save the frame at --screenshot-at (or the first frame) as a PNG, then stop unless "
                       "--max-seconds asks for more");
    auto* shotAt =
        cli.add_option("--screenshot-at", t.screenshotAt, "Game time in seconds of the screenshot");
    auto* script =
        cli.add_option("--input-script", o.inputScriptPath,
                       "Play the timed device events of FILE from the first frame on (needs a window)");
    auto* window =
        cli.add_option("--window", t.window,
                       "Window size WIDTHxHEIGHT in points (default 1280x720, shrunk to fit the screen)");
    try {
        // An option whose value is missing must not take the next option as its value.
        const std::pair<const CLI::Option*, const char*> valued[] = {{seed, "a whole number"},
                                                                     {dataDir, "a folder"},
                                                                     {scene, "a scene name"},
                                                                     {maxSeconds, "a number of seconds"},
                                                                     {report, "a file name or -"},
                                                                     {battles, "a whole number"},
                                                                     {lang, "cn or en"},
                                                                     {shot, "a file name"},
                                                                     {shotAt, "a number of seconds"},
                                                                     {window, "a size such as 1280x720"},
                                                                     {script, "a file name"}};
        // Only options written as a word of their own match here. With "--seed --bot" the message
        // names --bot as the next word, where the parser alone could have taken it as the seed.
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            for (const auto& [opt, what] : valued) {
                if (arg != opt->get_name()) continue;
                if (i + 1 >= argc) throw CLI::ValidationError(arg, std::string("needs ") + what);
                const std::string next = argv[i + 1];
                if (next.rfind("--", 0) == 0)
                    throw CLI::ValidationError(
                        arg, std::string("needs ") + what + ", but the next word is the option " + next);
                // Steps past the value so that it is not examined as an option. The inner loop
                // goes on with arg, which is a copy of the old word, and finds no second match
                // because the names differ.
                ++i;
            }
        }
        // --help also leaves through an exception here, so the checks below do not run for it.
        cli.parse(argc, argv);
        needValue(seed, t.seed, "a whole number");
        needValue(dataDir, o.dataDir, "a folder");
        needValue(scene, o.scene, "a scene name");
        needValue(maxSeconds, t.maxSeconds, "a number of seconds");
        needValue(report, o.reportPath, "a file name or -");
        needValue(battles, t.battles, "a whole number");
        needValue(shot, o.screenshotPath, "a file name");
        needValue(shotAt, t.screenshotAt, "a number of seconds");
        needValue(script, o.inputScriptPath, "a file name");
        // The script is read and parsed before the game starts, so a bad file ends the run here
        // and not in the middle of play.
        if (script->count() > 0) {
            if (o.headless) throw CLI::ValidationError("--input-script", "needs a window: drop --headless");
            std::string text;
            try {
                text = platform::Files::readFile(o.inputScriptPath);
            } catch (const std::exception& e) {
                // Rethrown as a ValidationError because the outer catch takes only
                // CLI::ParseError.
                throw CLI::ValidationError("--input-script", e.what());
            }
            std::string fault;
            o.inputScript = platform::InputScript::parse(text, fault);
            if (!fault.empty()) throw CLI::ValidationError("--input-script", o.inputScriptPath + " " + fault);
        }
        if (seed->count() > 0)
            o.seed = wholeNumber("--seed", t.seed, 0, std::numeric_limits<uint64_t>::max(),
                                 "a whole number from 0 to 18446744073709551615");
        // The lower limit of 1 keeps 0 free for its meaning of no limit, and the upper one fits an
        // int.
        if (battles->count() > 0)
            o.battles = static_cast<int>(wholeNumber("--battles", t.battles, 1, 1000000,
                                                     "a whole number of battles from 1 to 1000000"));
        if (maxSeconds->count() > 0) o.maxSeconds = seconds("--max-seconds", t.maxSeconds);
        if (shotAt->count() > 0) o.screenshotAt = seconds("--screenshot-at", t.screenshotAt);
        if (window->count() > 0) {
            // Splits at the first x: for "1280x720" it is at 4, giving "1280" and "720".
            // "1280x720x2" leaves "720x2" as the height and "x720" an empty width, and wholeNumber
            // refuses both. An empty text has no x and fails just below.
            const auto x = t.window.find('x');
            const std::string expected = "a size WIDTHxHEIGHT, each from 64 to 16384, such as 1280x720";
            if (x == std::string::npos)
                throw CLI::ValidationError("--window", "expected " + expected + ", got \"" + t.window + "\"");
            o.windowWidth =
                static_cast<int>(wholeNumber("--window", t.window.substr(0, x), 64, 16384, expected));
            o.windowHeight =
                static_cast<int>(wholeNumber("--window", t.window.substr(x + 1), 64, 16384, expected));
            if (o.headless) throw CLI::ValidationError("--window", "needs a window: drop --headless");
        }
        if (shotAt->count() > 0 && o.screenshotPath.empty())
            throw CLI::ValidationError("--screenshot-at", "needs --screenshot FILE");
        if (!o.screenshotPath.empty() && o.headless)
            throw CLI::ValidationError("--screenshot", "needs a window: drop --headless");
        if (!o.screenshotPath.empty()) {
            // A bare name such as shot.png has an empty parent path; made absolute first, its
            // parent is the working directory.
            const auto folder = std::filesystem::absolute(o.screenshotPath).parent_path();
            std::error_code ec;
            // With an error code the test returns false on failure and does not throw a filesystem
            // error, which the catch below would not take.
            if (!std::filesystem::is_directory(folder, ec))
                throw CLI::ValidationError("--screenshot",
                                           "the folder " + folder.string() + " does not exist");
        }
    } catch (const CLI::ParseError& e) {
        // exit prints the help or the message and returns 0 for help. CLI11 has a different code
        // for each kind of error, and these are folded into 2.
        exitCode = cli.exit(e);
        if (exitCode != 0) exitCode = 2;
        return std::nullopt;
    }
    // Counts are needed because values can equal the defaults: "--lang cn" stores the same text as
    // no option at all, yet only the given one keeps runGame from applying the saved language.
    o.seedGiven = seed->count() > 0;
    o.langGiven = lang->count() > 0;
    o.screenshotAtGiven = shotAt->count() > 0;
    exitCode = 0;
    return o;
}

}  // namespace app
