#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"
#include "base/Vector3.h"
#include "base/Vector4.h"
#include "host/map/terrain/TerrainSetting.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/system/ProfilerSampler.h"

namespace Quorvalin::SlgTerrain {

/// One 32-bit mark per map grid, written by the scripts into a CPU texture and turned into colours on
/// the GPU (`GridMarkPropRT`, which the terrain shader reads to tint grids); and one placement preview
/// quad over a grid area.
///
/// A mark's low 16 bits are its rank: a lower non-zero rank wins over a higher one, and rank 0 always
/// overwrites. Its high 16 bits pick the colour from the mark colours. Texel (x, z) holds grid (x, z),
/// little-endian, at byte 4 * (x + z * size). Main thread only.
class GridMark : public Engine::Object {
public:
    GridMark();
    ~GridMark() override;

    /// Sizes both textures to the smallest power of two that holds the grid counts of the whole map;
    /// `gridSize` is the edge of one grid in world units. The colours are `GridMarkColorArr` of the settings.
    void Init(int gridNumX, int gridNumZ, float gridSize, const TerrainSetting& aSetting);
    /// Every mark becomes 0 (seen after the next upload).
    void ResetRT();
    /// Marks grids x .. x + width - 1 by z .. z + height - 1 by rank; grids outside the texture, below 0
    /// included, are left alone. Nothing is uploaded.
    void MarkGrid(int x, int z, int width, int height, uint32_t mark);
    /// Takes the colour table of `setting` again after it changed; seen after the next upload.
    void RefreshColorSetting();
    /// Makes the marks visible in `GridMarkPropRT`.
    void UploadToGPU();
    /// The unsigned 16-bit little-endian texel at element x + z * width of `data`, divided by 65535;
    /// 0 (logged) outside the data.
    static float ReadR16Texture(const std::vector<uint8_t>& data, int x, int z, int width);
    /// Shows the preview quad of `width` grids at grid (x, z): centred on the grid when odd, on its far
    /// corner when even. Grids are placed by the current terrain; without one the grid starts at world 0. Returns 0, or
    /// -1 (logged, nothing shown) for a colour index outside the table.
    int ShowPreviewGrid(int x, int z, float width, const std::shared_ptr<Engine::Texture>& previewTex, int colorId,
                        const std::string& sortingLayerName, int sortingOrder);
    int ClosePreviewGrid();
    void Dispose();

    /// The mark of grid (x, z) as last written, or 0 outside the texture.
    uint32_t GetMark(int x, int z) const;
    QV_PROPERTY int RTSize() const { return mRTSize; }

    /// The converted marks; the terrain binds it as "_GridMarkTex".
    std::shared_ptr<Engine::RenderTexture> GridMarkPropRT;
    /// The settings given to `Init`; the source of the colour table.
    TerrainSetting setting;

    QV_NO_SCRIPT const std::shared_ptr<Engine::SceneObject>& PreviewObject() const { return mPreviewObject; }

private:
    Engine::Vector3 GridOrigin(int x, int z) const;
    Engine::Vector3 GridCenter(int x, int z) const;

    int mRTSize = 0;
    std::shared_ptr<Engine::Texture2D> mGridMarkTex2D;
    std::shared_ptr<Engine::Material> mUploadMarkToGPUMat;
    std::shared_ptr<Engine::Material> mPreviewMat;
    std::shared_ptr<Engine::SceneObject> mPreviewObject;
    float mGridSize = 1;
    std::shared_ptr<Engine::ProfilerSampler> SamplerApplyMaskTexture;
    std::shared_ptr<Engine::ProfilerSampler> SamplerUploadMarkToGPU;
    std::shared_ptr<Engine::ProfilerSampler> SamplerInit;
};

}  // namespace Quorvalin::SlgTerrain
