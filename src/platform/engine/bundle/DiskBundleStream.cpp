/*
 * Reads a bundle from disk through a C file handle, which the stream owns and closes in its
 * destructor. Failed reads and seeks are thrown as runtime errors.
 */
#include "platform/engine/bundle/DiskBundleStream.h"

#include "base/Error.h"

namespace Engine {

std::shared_ptr<DiskBundleStream> DiskBundleStream::Open(const std::string& aPath) {
    std::FILE* file = std::fopen(aPath.c_str(), "rb");
    if (!file) return nullptr;
    return std::make_shared<DiskBundleStream>(file);
}

DiskBundleStream::~DiskBundleStream() { std::fclose(mFile); }

int64_t DiskBundleStream::Read(uint8_t* aBuffer, int64_t aCount) {
    size_t n = std::fread(aBuffer, 1, static_cast<size_t>(aCount), mFile);
    // A count of 0 means the end or an error; ferror tells them apart.
    if (n == 0 && std::ferror(mFile)) throw std::runtime_error("read failed");
    return static_cast<int64_t>(n);
}

int64_t DiskBundleStream::Seek(int64_t aOffset, int aOrigin) {
    int whence = aOrigin == 0 ? SEEK_SET : aOrigin == 1 ? SEEK_CUR : SEEK_END;
    if (fseeko(mFile, aOffset, whence) != 0) throw std::runtime_error("seek failed");
    return ftello(mFile);
}

int64_t DiskBundleStream::Length() {
    // The position is put back afterwards, so asking for the length does not disturb reading.
    off_t here = ftello(mFile);
    fseeko(mFile, 0, SEEK_END);
    off_t size = ftello(mFile);
    fseeko(mFile, here, SEEK_SET);
    return size;
}

}  // namespace Engine
