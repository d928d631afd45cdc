#pragma once

#include <memory>
#include <string>

#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::Framework {

/// A screen mask: one quad from -1 to 1, drawn with this component's own copy of a template
/// material, coloured or textured. Every mask shares one quad whose bounds are so large that it is
/// never culled; the mask shader places it over the screen. Main thread only.
class ScreenMasking : public Engine::Component {
public:
    struct Uniforms {
        static inline const std::string _MainTex = "_MainTex";
        static inline const std::string _Color = "_Color";
        static inline const std::string _TextureMacro = "USE_TEXTURE";
    };

    std::shared_ptr<Engine::Material> mMaterialTemplete;
    std::shared_ptr<Engine::MeshRenderer> mMeshRenderer;
    std::shared_ptr<Engine::MeshFilter> mMeshFilter;
    /// The copy made at creation; null without a template.
    std::shared_ptr<Engine::Material> mMaterial;

    /// The render queue of the mask's material; -1 without one.
    QV_PROPERTY int RenderQueue() const;
    QV_PROPERTY void RenderQueue(int aQueue);
    /// "_Color" of the mask's material.
    void SetColor(const Engine::Color& aColor);
    /// Null: keyword "USE_TEXTURE" off and "_MainTex" cleared; otherwise the keyword on and the texture set.
    void SetTexture(const std::shared_ptr<Engine::Texture>& aTexture);
    /// The shared quad, made on first use.
    QV_PROPERTY static std::shared_ptr<Engine::Mesh> MeshModel();

protected:
    void OnCreated() override;

private:
    static inline std::shared_ptr<Engine::Mesh> mMeshModel;
};

}  // namespace Quorvalin::Framework
