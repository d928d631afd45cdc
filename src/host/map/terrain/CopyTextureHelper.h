#pragma once

#include <memory>
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"

namespace Quorvalin::SlgTerrain {

/// The texture-copy set-up: which copies the device can do and the blit material for the others.
class CopyTextureHelper {
public:
    static void Init(const std::shared_ptr<Engine::Material>& aBlitMat, bool aUseBuiltinCopyTexture);

    static bool useBuiltinCopyTexture;
    static bool supportCopyRT2RT;
    static bool supportCopyTextureToRT;
    static std::shared_ptr<Engine::Material> blitMat;
    static std::shared_ptr<Engine::MaterialPropertyBlock> blitMatPropBlock;
    static int PropId_SrcTex;
    static int PropId_SrcSize;
    static int PropId_SrcRegion;
    static int PropId_SrcElement;
};

}  // namespace Quorvalin::SlgTerrain
