// sfxgen: renders the game's sounds and music loops from their descriptions.
//   sfxgen build DIR OUTDIR   exit 0, or 1 with every problem on stderr (nothing written then)
//   sfxgen check DIR          exit 0, or 1; prints each sound's length, peak, level and size
#include <CLI/CLI.hpp>

#include <iostream>

#include "sfxgen/Commands.h"

int main(int argc, char** argv) {
    CLI::App app{"Renders the game's sounds from their descriptions"};
    app.require_subcommand(1);
    std::string dir, out;
    auto* build = app.add_subcommand("build", "render every DIR/<name>.sfx into OUTDIR/<name>.wav");
    build->add_option("DIR", dir, "folder of the sound descriptions")->required();
    build->add_option("OUTDIR", out, "folder of the sound files to write")->required();
    auto* check = app.add_subcommand("check", "render and check every description, printing its measures");
    check->add_option("DIR", dir, "folder of the sound descriptions")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (*build) return sfxgen::runBuild(dir, out, std::cout, std::cerr);
    return sfxgen::runCheck(dir, std::cout, std::cerr);
}
