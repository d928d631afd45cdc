/*
 * Tests for a file on disk through the standard library, or in the package by opening it and
 * closing it again.
 */
#include "host/assets/provider/FileUtils.h"

#include <filesystem>

#include "host/assets/core/Native.h"

namespace Quorvalin::AssetManager {

bool FileUtils::IsFileExist(const std::string& aFilePath, bool aInApk) {
    if (!aInApk) {
        std::error_code error;
        // The error_code overload reports failures as false instead of throwing; a folder also
        // gives false.
        return std::filesystem::is_regular_file(aFilePath, error);
    }
    int handle = Native::OpenLocalFile(aFilePath, 0, false, true, false);
    if (handle <= 0) return false;
    Native::CloseLocalFile(handle);
    return true;
}

}  // namespace Quorvalin::AssetManager
