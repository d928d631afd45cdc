/*
 * Fills the static state that texture copying relies on: the device's copy abilities, the blit
 * material with its property block, and the shader property ids. Init must run first, since until
 * then both pointers are null and the ids are 0. Calling it again replaces all of it.
 */
#include "host/map/terrain/CopyTextureHelper.h"

#include "host/map/terrain/Log.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Shader.h"

namespace Quorvalin::SlgTerrain {

bool CopyTextureHelper::useBuiltinCopyTexture = true;
bool CopyTextureHelper::supportCopyRT2RT = true;
bool CopyTextureHelper::supportCopyTextureToRT = true;
std::shared_ptr<Engine::Material> CopyTextureHelper::blitMat;
std::shared_ptr<Engine::MaterialPropertyBlock> CopyTextureHelper::blitMatPropBlock;
int CopyTextureHelper::PropId_SrcTex = 0;
int CopyTextureHelper::PropId_SrcSize = 0;
int CopyTextureHelper::PropId_SrcRegion = 0;
int CopyTextureHelper::PropId_SrcElement = 0;

namespace {
const char* Truth(bool aValue) { return aValue ? "True" : "False"; }
}  // namespace

void CopyTextureHelper::Init(const std::shared_ptr<Engine::Material>& aBlitMat, bool aUseBuiltinCopyTexture) {
    useBuiltinCopyTexture = aUseBuiltinCopyTexture;
    // The result is a bit mask: 9 turns both flags on, 1 only the first and 8 only the second.
    int support = Engine::GraphicsDevice::CopyTextureSupport();
    supportCopyRT2RT = (support & 1) != 0;
    supportCopyTextureToRT = (support & 8) != 0;
    blitMat = aBlitMat;
    // A null material is accepted and stored as it is. Keywords stay set on a material, so this
    // one is switched off explicitly to start from a known state.
    if (blitMat) blitMat->DisableKeyword("_SRC_TEX_ARRAY");
    blitMatPropBlock = std::make_shared<Engine::MaterialPropertyBlock>();
    PropId_SrcTex = Engine::Shader::PropertyToID("_SrcTex");
    PropId_SrcSize = Engine::Shader::PropertyToID("_SrcSize");
    PropId_SrcRegion = Engine::Shader::PropertyToID("_SrcRegion");
    PropId_SrcElement = Engine::Shader::PropertyToID("_SrcElement");
    Log::Info(std::string("CopyTextureHelper useBuiltinCopyTexture:") + Truth(useBuiltinCopyTexture) +
              " supportCopyRT2RT:" + Truth(supportCopyRT2RT) +
              " supportCopyTextureToRT:" + Truth(supportCopyTextureToRT));
}

}  // namespace Quorvalin::SlgTerrain
