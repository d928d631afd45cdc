#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Object.h"

namespace Engine {

class RendererFeature;

/// The render pipeline's set-up: the renderer features that every camera asks for passes, in order.
///
/// The asset is JSON (docs/formats/pipeline.md): a name, an anti-aliasing sample count and a list of
/// features, each named by its registered type with fields to set. While an asset is Current, its
/// active features add passes to every camera's drawing; with none, cameras draw their renderers
/// alone. Main thread only.
class RenderPipelineAsset : public Object {
public:
    RenderPipelineAsset() = default;
    ~RenderPipelineAsset() override;

    /// Reads an asset and creates its features. Null, with one error naming `aOrigin`, when the text is
    /// not an asset; a feature whose type is unknown or is no feature is left out with an error.
    static std::shared_ptr<RenderPipelineAsset> Load(const std::string& aText, const std::string& aOrigin);

    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY void Name(const std::string& aName) { mName = aName; }
    /// Samples per pixel asked of the cameras' textures; 1 (the default) is none. Textures are made
    /// with one sample on this device, whatever the value.
    QV_PROPERTY int MsaaSampleCount() const { return mMsaa; }
    QV_PROPERTY void MsaaSampleCount(int aCount) { mMsaa = aCount < 1 ? 1 : aCount; }
    QV_PROPERTY std::vector<std::shared_ptr<RendererFeature>> Features() const { return mFeatures; }
    /// Creates the feature and adds it at the end; a feature that is listed already is not added again.
    void AddFeature(const std::shared_ptr<RendererFeature>& aFeature);
    /// Disposes the feature and takes it out.
    void RemoveFeature(const std::shared_ptr<RendererFeature>& aFeature);

    /// The pipeline cameras draw with; null for none.
    QV_PROPERTY static std::shared_ptr<RenderPipelineAsset> Current();
    QV_PROPERTY static void Current(const std::shared_ptr<RenderPipelineAsset>& aAsset);

    QV_NO_SCRIPT const std::vector<std::shared_ptr<RendererFeature>>& FeatureList() const { return mFeatures; }

private:
    std::string mName;
    int mMsaa = 1;
    std::vector<std::shared_ptr<RendererFeature>> mFeatures;
};

}  // namespace Engine
