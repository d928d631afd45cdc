#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Markers.h"

namespace Quorvalin::AssetManager {

/// The file-system entries of the native library, bound by name on first use. Handles are above 0;
/// failures answer a negative number and set GetFileSystemLastError (24: too many open files). Any
/// thread; calls on different handles run in parallel.
class Native {
public:
    Native() = delete;

    /// Hands the package root (a folder, or a zip with the package under "assets/") to the library,
    /// so that in-package paths resolve. Once at launch, before any file is opened.
    QV_NO_SCRIPT static void Init(const std::string& aPackageRoot);

    static int OpenLocalFile(const std::string& aFilePath, int aPermission, bool aEncrypt, bool aInApk, bool aInObb);
    static int CloseLocalFile(int aFileId);
    /// Reads up to `aCount` bytes to `aBuffer` + `aOffset`; the caller has checked the range.
    QV_NO_SCRIPT static int ReadLocalFile(int aFileId, uint8_t* aBuffer, int aOffset, int aCount);
    static int SeekLocalFile(int aFileId, int aOffset, int aOrigin);
    static int PositionLocalFile(int aFileId);
    static int FileSizeLocalFile(int aFileId);
    static void CloseAllLocalFile();
    static void FreeAllLocalFileHandler();
    static void CleanFileSystem();
    static int GetOpenedFileNum();
    static int GetOpeningFileNum();
    static int GetFileSystemLastError();
    static int FreeFileHandler(int aFileId);
    static void PrintFileSystemState();
    static void SetCloseAfterReadApk(bool aEnable);
    /// 0 on success.
    static int SetObbPathForFileSystem(const std::string& aObbPath, const std::string& aObbRoot);
    static int IsFileExistInObb(const std::string& aPath);
    /// The bundle cipher's transform in place over `aLength` bytes; `aOffset` is the position of the
    /// first byte in the file. Throws when the buffer is shorter than `aLength`.
    static void BasicEncrypt(std::vector<uint8_t>& aBuffer, int aLength, int aOffset);
};

}  // namespace Quorvalin::AssetManager
