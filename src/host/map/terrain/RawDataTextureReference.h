#pragma once

#include <memory>
#include <string>

#include "base/Markers.h"
#include "base/Object.h"
#include "platform/engine/render/Texture2D.h"

namespace Quorvalin::SlgTerrain {

class RawDataTextureHandler;

/// A counted handle on a control-map texture; Dispose (or freeing it) gives the count back.
class RawDataTextureReference : public Engine::Object {
public:
    ~RawDataTextureReference() override;

    QV_NO_SCRIPT void Init(const std::string& aKey, const std::shared_ptr<Engine::Texture2D>& aTexture,
                           const std::shared_ptr<RawDataTextureHandler>& aHandler);
    void Dispose();
    QV_PROPERTY bool Valid() const { return Tex2D != nullptr; }
    std::string ToString() const override;

    std::string Key;
    /// Not owned: the handler's entry owns it.
    std::shared_ptr<Engine::Texture2D> Tex2D;
    QV_NO_SCRIPT std::shared_ptr<RawDataTextureHandler> handler;
};

}  // namespace Quorvalin::SlgTerrain
