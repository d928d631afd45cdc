/*
 * Offers each shared material as a static getter and setter of the same name, told apart by their
 * parameters; the class itself holds no state.
 */
#pragma once

#include <memory>

#include "base/Markers.h"
#include "platform/engine/render/Material.h"

namespace Quorvalin::SlgTerrain {

/// The terrain package's shared materials, each made from its shader ("SlgTerrain/...") on first
/// read and replaceable. Main thread.
class SlgTerrainShaderAsset {
public:
    // A caller that keeps the returned pointer goes on using the old material after a replacement,
    // so read it again where a swap has to show.
    QV_PROPERTY static std::shared_ptr<Engine::Material> CopyByBlitMat();
    QV_PROPERTY static void CopyByBlitMat(const std::shared_ptr<Engine::Material>& aMaterial);
    QV_PROPERTY static std::shared_ptr<Engine::Material> SplatmapBlendMat();
    QV_PROPERTY static void SplatmapBlendMat(const std::shared_ptr<Engine::Material>& aMaterial);
    QV_PROPERTY static std::shared_ptr<Engine::Material> SplatmapApplyMat();
    QV_PROPERTY static void SplatmapApplyMat(const std::shared_ptr<Engine::Material>& aMaterial);
    // Despite its name, this only returns a material, as the other getters do; it uploads nothing.
    QV_PROPERTY static std::shared_ptr<Engine::Material> UploadGridMarkToGPU();
    QV_PROPERTY static void UploadGridMarkToGPU(const std::shared_ptr<Engine::Material>& aMaterial);
    QV_PROPERTY static std::shared_ptr<Engine::Material> SceneObj2DMat();
    QV_PROPERTY static void SceneObj2DMat(const std::shared_ptr<Engine::Material>& aMaterial);
    QV_PROPERTY static std::shared_ptr<Engine::Material> MarchLineMat();
    QV_PROPERTY static void MarchLineMat(const std::shared_ptr<Engine::Material>& aMaterial);
    QV_PROPERTY static std::shared_ptr<Engine::Material> GridPreviewMat();
    QV_PROPERTY static void GridPreviewMat(const std::shared_ptr<Engine::Material>& aMaterial);
};

}  // namespace Quorvalin::SlgTerrain
