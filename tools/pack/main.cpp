/*
 * Fills PackOptions from the command line, runs Pack once and reports: errors go to stderr with
 * exit code 1, success prints how many files were written.
 */
#include <CLI/CLI.hpp>
#include <cstdio>

#include "Packer.h"

int main(int argc, char** argv) {
    Quorvalin::Pack::PackOptions options;
    CLI::App app("Packs a game's content into a package or a hot-fix");
    app.add_option("CONTENT", options.content, "content folder")->required();
    app.add_option("OUT", options.out, "output folder")->required();
    app.add_option("--version", options.version, "version X.Y.Z of the asset list")->required();
    app.add_option("--base", options.base, "package to make a hot-fix against");
    app.add_flag("--encipher-scripts", options.encipherScripts, "encipher the script modules");
    // Returns from main itself on a bad command line or a help request, so Pack does not run then.
    CLI11_PARSE(app, argc, argv);
    options.stock = Quorvalin::Pack::StockResources();
    auto result = Quorvalin::Pack::Pack(options);
    for (auto& error : result.errors) std::fprintf(stderr, "quorvalin-pack: %s\n", error.c_str());
    if (!result.ok) return 1;
    std::printf("%zu files written to %s\n", result.written.size(), options.out.c_str());
    return 0;
}
