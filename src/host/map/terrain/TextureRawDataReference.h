#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"

namespace Quorvalin::SlgTerrain {

class RawDataTextureHandler;

/// A counted handle on cached control-map bytes; Dispose (or freeing it) gives the count back.
class TextureRawDataReference : public Engine::Object {
public:
    ~TextureRawDataReference() override;

    QV_NO_SCRIPT void Init(const std::string& aKey, std::shared_ptr<const std::vector<uint8_t>> aData,
                           const std::shared_ptr<RawDataTextureHandler>& aHandler);
    void Dispose();
    /// Holds bytes.
    QV_PROPERTY bool Valid() const { return Data && !Data->empty(); }
    /// Bytes held; 0 for none.
    QV_PROPERTY int Length() const { return Data ? static_cast<int>(Data->size()) : 0; }
    std::string ToString() const override;

    std::string Key;
    /// The entry's bytes; null for none.
    QV_NO_SCRIPT std::shared_ptr<const std::vector<uint8_t>> Data;
    QV_NO_SCRIPT std::shared_ptr<RawDataTextureHandler> handler;
};

}  // namespace Quorvalin::SlgTerrain
