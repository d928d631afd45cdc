#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Color.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/scene/Component.h"

/// Colours the footprint of a building: one texel per footprint cell, free or overlapping, as the
/// "_MainTex" of a material of its own on the object's renderer. Main thread only.
class BuildingMatrixColor : public Engine::Component {
public:
    /// Made from m_Shader on the first frame.
    std::shared_ptr<Engine::Material> m_Material;
    std::shared_ptr<Engine::Shader> m_Shader;
    Engine::Color m_OverlapColor{1, 0, 0, 1};
    Engine::Color m_NoOverlapColor{0, 1, 0, 1};
    /// The last cell list, split at every ",".
    std::vector<std::string> m_ColorData;

    /// A width x height texture from the comma-separated cells (a cell "0" is free, anything else
    /// overlaps), filled row by row from the top-right corner leftwards. A cell missing from a short
    /// list counts as overlapping; a size below 1 leaves the texture as it was.
    void SetBuildingBaseColor(int32_t width, int32_t height, const std::string& colorsStr);

protected:
    void OnEnabled() override;
    void OnFirstFrame() override;
};
