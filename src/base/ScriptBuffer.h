#pragma once

#include "base/Markers.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

/// The scripts' byte buffer: an ArrayBuffer in scripts, a shared host byte array here.
///
/// Copies of a ScriptBuffer share one array. Crossing to or from the scripts copies the bytes, so
/// the host may resize the array at any time without leaving the scripts a dangling view.
class QV_NO_SCRIPT ScriptBuffer {
public:
    ScriptBuffer() : mBytes(std::make_shared<std::vector<uint8_t>>()) {}
    explicit ScriptBuffer(std::vector<uint8_t> aBytes)
        : mBytes(std::make_shared<std::vector<uint8_t>>(std::move(aBytes))) {}
    explicit ScriptBuffer(std::shared_ptr<std::vector<uint8_t>> aBytes)
        : mBytes(aBytes ? std::move(aBytes) : std::make_shared<std::vector<uint8_t>>()) {}

    /// The host byte array inside the buffer (no copy).
    std::vector<uint8_t>& Bytes() const { return *mBytes; }
    const std::shared_ptr<std::vector<uint8_t>>& Shared() const { return mBytes; }
    size_t Length() const { return mBytes->size(); }

private:
    std::shared_ptr<std::vector<uint8_t>> mBytes;
};

}  // namespace Engine
