#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "host/assets/core/IPoolable.h"
#include "host/assets/core/ObjectPool.h"
#include "platform/engine/bundle/BundleStream.h"

namespace Quorvalin::AssetManager {

/// The read-only stream of one bundle file, over one handle of the native file system (which
/// deciphers when the file was opened with the cipher flag).
///
/// Opening, closing and recycling run on the main thread; the engine reads from its loader threads.
/// Read and Seek throw Engine::Error on a failure of the native layer.
class QV_NO_SCRIPT BundleFileStream : public Engine::BundleStream, public IPoolable {
public:
    /// Streams for loaders; capacity 1024, off until switched on.
    static ObjectPool<BundleFileStream>& Pool();

    BundleFileStream() = default;
    ~BundleFileStream() override;

    /// Opens `aPath` (closing any file the stream held). When the native layer reports too many
    /// open files it gives its system files back and tries once more. False, with a warning, when
    /// the file cannot be opened.
    bool OpenFile(const std::string& aPath, bool aEncrypt, bool aInApk, bool aInAAB);
    void CloseFile();

    /// Reads up to `aCount` bytes to `aBuffer` from `aOffset`; throws when the range passes the buffer.
    int Read(std::vector<uint8_t>& aBuffer, int aOffset, int aCount);
    int64_t Read(uint8_t* aBuffer, int64_t aCount) override;
    int64_t Seek(int64_t aOffset, int aOrigin) override;
    int64_t Length() override;

    bool CanRead() const { return true; }
    bool CanSeek() const { return true; }
    bool CanWrite() const { return false; }

    /// Closes the file and forgets the path; a stream without a path logs "Recycle twice or not init".
    void Recycle() override;

    int NativeFileHandler() const { return mNativeFileHandler; }
    const std::optional<std::string>& FilePath() const { return mFilePath; }
    /// Streams that hold an open native file.
    static int OpenFileNum() { return mOpenFileNum.load(); }

private:
    int ReadAt(uint8_t* aBuffer, int aOffset, int aCount);

    int mNativeFileHandler = -1;
    std::optional<std::string> mFilePath;
    static std::atomic<int> mOpenFileNum;
};

}  // namespace Quorvalin::AssetManager
