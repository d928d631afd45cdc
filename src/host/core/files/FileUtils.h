#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"
#include "base/ScriptBuffer.h"
#include "base/Task.h"
#include "host/core/files/FileInformation.h"

namespace Quorvalin::Framework {

/// Whole-file reads from the writable disk or from inside the package, writes, directories, a move
/// that overwrites, an integrity check by size and MD5, the install step of a downloaded LZMA file,
/// and gzip of script buffers.
///
/// Failures come back as values: reads give null, checks and moves give null on success and an
/// error text otherwise. Operations marked so pass failures on as exceptions. No shared state: any
/// thread, but the caller of the asynchronous install must leave its files alone until it ends.
class FileUtils : public Engine::Object {
public:
    /// Reads a packaged path whole; null and an error text when it cannot. Packaged paths name
    /// files inside the package; the default reader takes them as disk paths (a package folder),
    /// and the host installs a reader that also sees inside a zipped package. Any thread.
    using PackagedRead =
        std::function<std::optional<std::vector<uint8_t>>(const std::string& aPath, std::string& aError)>;
    QV_NO_SCRIPT static void SetPackagedReader(PackagedRead aReader);

    /// Disk: whether the file exists. Packaged: whether it reads.
    static bool IsFileExist(const std::string& aFilePath, bool aInApk);
    /// The whole file as text (UTF-8, or UTF-16 after a byte-order mark), or null when it does not
    /// exist. A packaged read that fails is logged at Warn.
    static std::optional<std::string> LoadFile(const std::string& aFilePath, bool aInApk);
    /// As LoadFile, with the bytes; a packaged read that fails is logged at Fatal.
    QV_NO_SCRIPT static std::optional<std::vector<uint8_t>> LoadBytes(const std::string& aFilePath, bool aInApk);
    /// LoadBytes into a script buffer, which holds no bytes when the read gave nothing.
    static Engine::ScriptBuffer LoadBytesTs(const std::string& aFilePath, bool aInApk);
    /// Writes the buffer as the whole file; false on any failure, which leaves an old file as it was.
    static bool WriteBytes(const std::string& aFilePath, const Engine::ScriptBuffer& aContent);

    /// Null when the file has `aSize` bytes (0 or less: any size) and its MD5, as 32 lower-case hex
    /// digits, equals `aHash` exactly; otherwise a text that says what differs or failed.
    static std::optional<std::string> CheckFileIntegrity(const std::string& aPath, int64_t aSize,
                                                         const std::string& aHash);
    /// The whole file as text; null with a Warn on any failure.
    static std::optional<std::string> LoadFileByPath(const std::string& aPath);
    /// Creates the directory and its missing parents; a failure is logged at Warn.
    static void CreateDirectory(const std::string& aDirPath);
    /// Creates the directory part of the file path `aPath`; a failure is logged at Warn.
    static void EnsureDir(const std::string& aPath);
    /// Moves `aSrc` to `aTar`, replacing it in one step: when the move fails the target stays as
    /// it was. Null on success, else "MoveOverwrite:" and the reason.
    static std::optional<std::string> MoveOverwrite(const std::string& aSrc, const std::string& aTar);
    /// Deletes the file; a missing file is no error. Throws on other failures.
    static void DeleteFile(const std::string& aFilePath);
    /// Deletes the directory with everything below it, when it exists. Throws on failure.
    static void DeleteDir(const std::string& aDirPath);
    /// Creates or replaces the file with the text as UTF-8 without byte-order mark. Throws on
    /// failure, which leaves an old file as it was.
    static void Write(const std::string& path, const std::string& content);
    /// The bytes as one gzip stream, default compression level.
    static Engine::ScriptBuffer CompressBytes(const Engine::ScriptBuffer& aBuffer);
    /// The whole content of a gzip stream. Throws when the bytes are not one.
    static Engine::ScriptBuffer DecompressBytes(const Engine::ScriptBuffer& aBuffer);
    /// Installs a downloaded LZMA file: unpacks `aSource` into `aTarget`.uncompress, checks its MD5
    /// against `aCheckSum` (unless empty) and moves it over `aTarget`. With `aDeleteSource` the
    /// source goes whatever happens. Null on success, else the error text.
    static std::optional<std::string> DecompressFile(const std::string& aSource, const std::string& aTarget,
                                                     const std::string& aCheckSum, bool aDeleteSource);
    /// DecompressFile on a pool thread.
    static Engine::Task<std::optional<std::string>> DecompressFileAsync(const std::string& aSource,
                                                                        const std::string& aTarget,
                                                                        const std::string& aCheckSum,
                                                                        bool aDeleteSource);
    /// The files directly in the directory (not below); empty when it does not exist. Throws on
    /// other failures.
    static std::vector<FileInformation> GetFileInfos(const std::string& aPath);
};

}  // namespace Quorvalin::Framework
