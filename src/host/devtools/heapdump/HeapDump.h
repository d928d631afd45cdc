#pragma once

#include <string>
#include <vector>

namespace Quorvalin::Tools {

/// Writes a text report of what the running client holds, root by root: the static fields of every
/// registered type, every live component, and the template types met on the way, each object with
/// its estimated size in bytes (pointer size 8). Objects reached twice count once; a second dump
/// also lists what the first did not hold. A namespace stands for an assembly. Main thread only;
/// the game stands still while it runs.
class HeapDump {
public:
    /// Writes "heap_dump_yyyy.MM.dd-HH.mm.ss" into `aOutDir`, with the game's namespace first.
    /// Throws when the file cannot be created.
    static void Create(const std::string& aOutDir, bool aWithDetail);
    /// The same, with the namespaces named in `aAssemblyOrder` first, in that order.
    static void Create(const std::string& aOutDir, bool aWithDetail, const std::vector<std::string>& aAssemblyOrder);

    /// The report file the last dump wrote; empty before the first.
    static std::string LastReportPath();
};

}  // namespace Quorvalin::Tools
