#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/engine/bundle/BundleStream.h"

namespace Engine {

/// A bundle stream over a plain file on disk (tools and tests; the host reads through its own file
/// system).
class QV_NO_SCRIPT DiskBundleStream : public BundleStream {
public:
    /// Null when the file cannot be opened.
    static std::shared_ptr<DiskBundleStream> Open(const std::string& aPath);
    ~DiskBundleStream() override;

    int64_t Read(uint8_t* aBuffer, int64_t aCount) override;
    int64_t Seek(int64_t aOffset, int aOrigin) override;
    int64_t Length() override;

    explicit DiskBundleStream(std::FILE* aFile) : mFile(aFile) {}

private:
    std::FILE* mFile;
};

}  // namespace Engine
