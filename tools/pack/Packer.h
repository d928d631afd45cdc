#pragma once

#include <string>
#include <vector>

namespace Quorvalin::Pack {

struct PackOptions {
    std::string content;
    std::string out;
    std::string version;
    /// A package folder, or a zip with the package under assets/; empty for a whole package.
    std::string base;
    bool encipherScripts = false;
    /// Stock content, used where the content brings no file of the same path; empty for none.
    std::string stock;
};

struct PackResult {
    bool ok = false;
    /// One line per problem, each naming its file.
    std::vector<std::string> errors;
    /// Files written under OUT, relative to it, in order.
    std::vector<std::string> written;
};

/// Packs a content folder into a package or, with a base, a hot-fix (docs/formats/package.md).
PackResult Pack(const PackOptions& aOptions);

/// The stock content folder of this build.
std::string StockResources();

}  // namespace Quorvalin::Pack
