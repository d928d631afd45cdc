/*
 * Reads bundle files through integer handles of the native file layer. OpenFile gets the handle
 * that Read, Seek and Length work on, and CloseFile, Recycle or the destructor gives it back.
 * Opening and seeking try once more after freeing the native layer's file handlers when too many
 * files are open. A counter shared by all streams tracks the open handles and appears in the log
 * lines.
 */
#include "host/assets/provider/BundleFileStream.h"

#include <limits>

#include "base/Error.h"
#include "base/Format.h"
#include "host/assets/core/Log.h"
#include "host/assets/core/Native.h"

namespace Quorvalin::AssetManager {
namespace {

// Compared with Native::GetFileSystemLastError; it is the one error that leads to a second try.
constexpr int TOO_MANY_OPEN_FILES = 24;

}  // namespace

std::atomic<int> BundleFileStream::mOpenFileNum{0};

ObjectPool<BundleFileStream>& BundleFileStream::Pool() {
    static ObjectPool<BundleFileStream> pool(1024);
    return pool;
}

BundleFileStream::~BundleFileStream() { CloseFile(); }

bool BundleFileStream::OpenFile(const std::string& aPath, bool aEncrypt, bool aInApk, bool aInAAB) {
    // A reused stream may still hold a handle, which would be lost and stay counted if it were
    // overwritten.
    CloseFile();
    // Set even when opening fails, so Recycle accepts the stream afterwards.
    mFilePath = aPath;
    int handle = Native::OpenLocalFile(aPath, 0, aEncrypt, aInApk, aInAAB);
    // Only positive values are handles; zero counts as a failure, as it does in CloseFile.
    if (handle > 0) {
        mNativeFileHandler = handle;
        ++mOpenFileNum;
        return true;
    }
    int err = Native::GetFileSystemLastError();
    if (err != TOO_MANY_OPEN_FILES) {
        Log::Warn("open file:" + aPath + " num:" + std::to_string(mOpenFileNum.load()) +
                  " lastErr:" + std::to_string(err));
        return false;
    }
    Native::FreeAllLocalFileHandler();
    handle = Native::OpenLocalFile(aPath, 0, aEncrypt, aInApk, aInAAB);
    if (handle > 0) {
        Log::Info("open file:" + aPath + " suc num:" + std::to_string(mOpenFileNum.load()) + " after close all file");
        mNativeFileHandler = handle;
        ++mOpenFileNum;
        return true;
    }
    Log::Warn("open file:" + aPath + " num:" + std::to_string(mOpenFileNum.load()) +
              " lastErr:" + std::to_string(TOO_MANY_OPEN_FILES) + " try again after close all file");
    return false;
}

void BundleFileStream::CloseFile() {
    if (mNativeFileHandler <= 0) return;
    Native::CloseLocalFile(mNativeFileHandler);
    --mOpenFileNum;
    // Resetting the handle makes a second call return early, so the counter drops once per opened
    // file.
    mNativeFileHandler = -1;
}

int BundleFileStream::Read(std::vector<uint8_t>& aBuffer, int aOffset, int aCount) {
    // Negative values are ruled out before the casts, which would turn them into huge sizes. With
    // a buffer of 10, offset 8 and count 3 need 11 bytes and throw.
    if (aOffset < 0 || aCount < 0 || aBuffer.size() < static_cast<size_t>(aOffset) + static_cast<size_t>(aCount))
        throw Engine::Error("buffer length:" + std::to_string(aBuffer.size()) +
                            " not enought, offset:" + std::to_string(aOffset) + " count:" + std::to_string(aCount));
    return ReadAt(aBuffer.data(), aOffset, aCount);
}

int64_t BundleFileStream::Read(uint8_t* aBuffer, int64_t aCount) {
    // The native call takes an int, so larger requests are cut to the int32 maximum; callers must
    // go by the returned count.
    int count = static_cast<int>(std::min<int64_t>(aCount, std::numeric_limits<int32_t>::max()));
    return ReadAt(aBuffer, 0, count);
}

int BundleFileStream::ReadAt(uint8_t* aBuffer, int aOffset, int aCount) {
    // aOffset is a position in the buffer, not in the file; the file position is moved by Seek.
    int n = Native::ReadLocalFile(mNativeFileHandler, aBuffer, aOffset, aCount);
    if (n >= 0) return n;
    throw Engine::Error("Read " + mFilePath.value_or("") + " failed. ret:" + std::to_string(n));
}

int64_t BundleFileStream::Seek(int64_t aOffset, int aOrigin) {
    // The native layer addresses files with 32-bit offsets.
    int offset = static_cast<int>(aOffset);
    int r = Native::SeekLocalFile(mNativeFileHandler, offset, aOrigin);
    if (r >= 0) return r;
    // Read before the handlers are freed, so the exception below reports the error of the first
    // try, together with the result of the last.
    int err = Native::GetFileSystemLastError();
    if (err == TOO_MANY_OPEN_FILES) {
        Native::FreeAllLocalFileHandler();
        // The same handle is used again, so this relies on its number staying valid after the
        // handlers are freed.
        r = Native::SeekLocalFile(mNativeFileHandler, offset, aOrigin);
        if (r >= 0) {
            Log::Info("Seek file:" + mFilePath.value_or("") + " suc after close all file");
            return r;
        }
    }
    throw Engine::Error(Engine::Format("Seek file:${0} failed. ret:{1} lastErr:{2}", mFilePath.value_or(""), r, err));
}

int64_t BundleFileStream::Length() { return Native::FileSizeLocalFile(mNativeFileHandler); }

void BundleFileStream::Recycle() {
    CloseFile();
    // The path doubles as the in-use mark: it is empty before the first OpenFile and after a
    // Recycle.
    if (!mFilePath) Log::Fatal("Recycle twice or not init");
    mFilePath.reset();
}

}  // namespace Quorvalin::AssetManager
