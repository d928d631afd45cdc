/*
 * Tears down textures, taking null as nothing to do.
 */
#include "host/map/terrain/TextureUtil.h"

#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Texture2D.h"

namespace Quorvalin::SlgTerrain {

void TextureUtil::DestroyRenderTexture(const std::shared_ptr<Engine::RenderTexture>& rt) {
    if (!rt) return;
    // Unbinding comes before the release, so the active target is not left pointing at a texture
    // whose memory is gone.
    if (Engine::RenderTexture::Active() == rt) Engine::RenderTexture::Active(nullptr);
    rt->Release();
    rt->Destroy();
}

void TextureUtil::DestroyTexture2D(const std::shared_ptr<Engine::Texture2D>& tex) {
    if (tex) tex->Destroy();
}

}  // namespace Quorvalin::SlgTerrain
