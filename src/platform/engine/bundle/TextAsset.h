#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/bundle/Asset.h"

namespace Engine {

/// The bytes of one file of a bundle: scripts, JSON (templates, scenes, materials...), any other
/// file. JSON formats are read by their users from Text().
class TextAsset : public Asset {
public:
    QV_NO_SCRIPT TextAsset(std::string aName, std::vector<uint8_t> aBytes);
    ~TextAsset() override;

    /// The file's bytes as they were packed.
    std::vector<uint8_t> Bytes() const { return mBytes; }
    /// The bytes as text (UTF-8 is passed through unchanged).
    QV_PROPERTY std::string Text() const { return std::string(mBytes.begin(), mBytes.end()); }
    /// Size in bytes.
    QV_PROPERTY int64_t Size() const { return static_cast<int64_t>(mBytes.size()); }
    /// The bytes without a copy.
    QV_NO_SCRIPT const std::vector<uint8_t>& Data() const { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
};

}  // namespace Engine
