/*
 * Keeps one material per terrain shader in file-wide slots and hands it out through static
 * getters. A getter goes through Cached::Get, which builds the material when the slot is empty or
 * its material was destroyed. A setter writes the slot directly, so the next getter returns the
 * replacement.
 */
#include "host/map/terrain/SlgTerrainShaderAsset.h"

#include "host/map/terrain/Util.h"
#include "platform/engine/render/Material.h"

namespace Quorvalin::SlgTerrain {
namespace {

// One shader name with the material made from it. The slot shares ownership, so a material stays
// alive at least as long as it stands here.
struct Cached {
    const char* shader;
    std::shared_ptr<Engine::Material> material;

    std::shared_ptr<Engine::Material> Get() {
        // The pointer can outlive the engine object behind it, hence the second test. If creation
        // gives null, the slot stays empty and the next read tries again.
        if (!material || material->IsDestroyed()) material = Util::CreateMaterial(shader);
        return material;
    }
};

Cached gCopy{"SlgTerrain/CopyByBlit", nullptr};
Cached gBlend{"SlgTerrain/SplatmapBlend", nullptr};
Cached gApply{"SlgTerrain/SplatmapApply", nullptr};
Cached gUpload{"SlgTerrain/UploadGridMarkToGPU", nullptr};
Cached gSceneObj{"SlgTerrain/SceneObj2D", nullptr};
Cached gMarch{"SlgTerrain/MarchLine", nullptr};
Cached gPreview{"SlgTerrain/GridsPreview", nullptr};

}  // namespace

std::shared_ptr<Engine::Material> SlgTerrainShaderAsset::CopyByBlitMat() { return gCopy.Get(); }
// Setting null empties the slot, so the next read builds the shader's own material again. The same
// happens once a replacement has been destroyed. This holds for the other setters too.
void SlgTerrainShaderAsset::CopyByBlitMat(const std::shared_ptr<Engine::Material>& aMaterial) {
    gCopy.material = aMaterial;
}
std::shared_ptr<Engine::Material> SlgTerrainShaderAsset::SplatmapBlendMat() { return gBlend.Get(); }
void SlgTerrainShaderAsset::SplatmapBlendMat(const std::shared_ptr<Engine::Material>& aMaterial) {
    gBlend.material = aMaterial;
}
std::shared_ptr<Engine::Material> SlgTerrainShaderAsset::SplatmapApplyMat() { return gApply.Get(); }
void SlgTerrainShaderAsset::SplatmapApplyMat(const std::shared_ptr<Engine::Material>& aMaterial) {
    gApply.material = aMaterial;
}
std::shared_ptr<Engine::Material> SlgTerrainShaderAsset::UploadGridMarkToGPU() { return gUpload.Get(); }
void SlgTerrainShaderAsset::UploadGridMarkToGPU(const std::shared_ptr<Engine::Material>& aMaterial) {
    gUpload.material = aMaterial;
}
std::shared_ptr<Engine::Material> SlgTerrainShaderAsset::SceneObj2DMat() { return gSceneObj.Get(); }
void SlgTerrainShaderAsset::SceneObj2DMat(const std::shared_ptr<Engine::Material>& aMaterial) {
    gSceneObj.material = aMaterial;
}
std::shared_ptr<Engine::Material> SlgTerrainShaderAsset::MarchLineMat() { return gMarch.Get(); }
void SlgTerrainShaderAsset::MarchLineMat(const std::shared_ptr<Engine::Material>& aMaterial) {
    gMarch.material = aMaterial;
}
std::shared_ptr<Engine::Material> SlgTerrainShaderAsset::GridPreviewMat() { return gPreview.Get(); }
void SlgTerrainShaderAsset::GridPreviewMat(const std::shared_ptr<Engine::Material>& aMaterial) {
    gPreview.material = aMaterial;
}

}  // namespace Quorvalin::SlgTerrain
