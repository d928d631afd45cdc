/*
 * Splits the cell list, paints it into a new point-filtered texture and makes that the material's
 * "_MainTex". Enabling the component and its first frame both submit a 2 x 2 footprint of free
 * cells. Until the first frame has made the material, a call only stores the split list.
 */
#include "host/effects/scene/BuildingMatrixColor.h"

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"

void BuildingMatrixColor::OnEnabled() { SetBuildingBaseColor(2, 2, "0,0,0,0"); }

void BuildingMatrixColor::OnFirstFrame() {
    if (!m_Shader) return;
    m_Material = std::make_shared<Engine::Material>(m_Shader);
    if (auto owner = Owner())
        if (auto renderer = owner->Get<Engine::Renderer>()) renderer->SharedMaterial(m_Material);
    SetBuildingBaseColor(2, 2, "0,0,0,0");
}

void BuildingMatrixColor::SetBuildingBaseColor(int32_t width, int32_t height, const std::string& colorsStr) {
    m_ColorData.clear();
    size_t start = 0;
    for (;;) {
        // Empty pieces are kept, so positions never shift: "0,1," gives three cells, and the last,
        // being empty, counts as overlapping.
        const size_t comma = colorsStr.find(',', start);
        m_ColorData.push_back(colorsStr.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (!m_Material) return;
    // Checked before a texture is made, so a refused size leaves the shown one in place, though
    // m_ColorData already holds the new list.
    if (width < 1 || height < 1 || width > 4096 || height > 4096) {
        Engine::EngineLog::Warning("building footprint of " + std::to_string(width) + " x " + std::to_string(height) +
                                   " cells is not drawn");
        return;
    }
    auto texture = std::make_shared<Engine::Texture2D>(width, height);
    texture->Filter(Engine::FilterMode::Point);
    // Row y, column x shows cell y * width + (width - 1 - x): for a square of n cells, cell
    // i * n + j lands on texel (n - 1 - j, i).
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // With width 3, texel (0, 1) shows cell 1 * 3 + 2 = 5.
            const size_t cell =
                static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(width - 1 - x);
            const bool free = cell < m_ColorData.size() && m_ColorData[cell] == "0";
            texture->SetPixel(x, y, free ? m_NoOverlapColor : m_OverlapColor);
        }
    }
    texture->Apply();
    m_Material->SetTexture("_MainTex", texture);
}
