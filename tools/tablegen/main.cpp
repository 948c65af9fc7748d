// tablegen: builds Config.data from the design tables, checks a built file, dumps it as JSON.
//   tablegen build DIR OUT    exit 0, or 1 with every problem on stderr
//   tablegen check FILE       exit 0, 1 when a problem is found, 2 when the file does not load
//   tablegen dump FILE [--partial]   exit 0, or 2 with "error: ..." on stderr
//   tablegen texts TSV FIRST LAST NAMESPACE OUT   exit 0, or 1 with the problem on stderr
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "tablegen/Commands.h"
#include "tablegen/TableTexts.h"

int main(int argc, char** argv) {
    CLI::App app{"Builds, checks and dumps the game's Config.data"};
    app.require_subcommand(1);

    std::string dir, out, file;
    bool partial = false;
    auto* build = app.add_subcommand("build", "write Config.data from the design tables in DIR");
    build->add_option("DIR", dir, "folder of the design tables (<Record>.tsv)")->required();
    build->add_option("OUT", out, "the Config.data to write")->required();
    auto* check = app.add_subcommand("check", "check the references and the game's needs in a Config.data");
    check->add_option("FILE", file, "the Config.data")->required();
    auto* dump = app.add_subcommand("dump", "print the tables of a Config.data as JSON");
    dump->add_option("FILE", file, "the Config.data")->required();
    dump->add_flag("--partial", partial, "on a format error, first print the tables as the load left them");

    std::string tsv, space;
    int first = 0, last = 0;
    auto* texts =
        app.add_subcommand("texts", "write the rows FIRST to LAST of an ID/CN/EN table as a C++ header");
    texts->add_option("TSV", tsv, "the language table (.tsv)")->required();
    texts->add_option("FIRST", first, "the first id")->required();
    texts->add_option("LAST", last, "the last id")->required();
    texts->add_option("NAMESPACE", space, "the C++ namespace of the rows")->required();
    texts->add_option("OUT", out, "the header to write")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (*build) return tablegen::runBuild(dir, out, std::cout, std::cerr);
    if (*texts) return tablegen::runTexts(tsv, first, last, space, out, std::cout, std::cerr);
    if (*check) return tablegen::runCheck(file, std::cout, std::cerr);
    return tablegen::runDump(file, partial, std::cout, std::cerr);
}
