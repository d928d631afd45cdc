#pragma once

#include <string>

#include "base/Markers.h"

namespace Quorvalin::AssetManager {

/// The asset package's one file test.
class FileUtils {
public:
    FileUtils() = delete;
    /// Disk path: whether the file exists. Package path (relative to the package root): whether it
    /// opens through the native file system. Any thread.
    static bool IsFileExist(const std::string& aFilePath, bool aInApk);
};

}  // namespace Quorvalin::AssetManager
