/*
 * Keeps a table of named entry functions and runs the one the command line asks for.
 */
#include "ChildProcess.h"

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace Engine::Testing {
namespace {

std::map<std::string, ChildEntry>& Children() {
    // Built on first use, so a registration during another file's static initialisation finds a
    // constructed map, whatever the order of the files.
    static std::map<std::string, ChildEntry> children;
    return children;
}

}  // namespace

bool RegisterChild(const char* aName, ChildEntry aEntry) {
    // Registering a name again replaces its earlier entry.
    Children()[aName] = aEntry;
    return true;
}

bool RunChildIfAsked(int argc, char** argv, int& aCode) {
    constexpr std::string_view kFlag = "--child=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with(kFlag)) continue;
        const auto found = Children().find(std::string(arg.substr(kFlag.size())));
        if (found == Children().end()) {
            std::fprintf(stderr, "no child entry named %s\n", argv[i] + kFlag.size());
            // An unknown name still counts as a request: the function returns true with 127, so
            // the caller exits instead of running the tests.
            aCode = 127;
        } else {
            aCode = found->second();
        }
        return true;
    }
    return false;
}

}  // namespace Engine::Testing
