#pragma once

#include <cstdint>
#include <string>

namespace Quorvalin::Framework {

/// One file of a directory listing.
struct FileInformation {
    /// The file's name, without its directory.
    std::string Name;
    /// The path of the file: the listed directory joined with Name.
    std::string FullName;
    /// Size in bytes.
    int64_t Length = 0;
    /// Last modification, in milliseconds since 1970-01-01 UTC.
    int64_t LastWriteTime = 0;
};

}  // namespace Quorvalin::Framework
