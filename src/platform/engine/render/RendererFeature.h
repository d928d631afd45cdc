#pragma once

#include <string>

#include "base/Object.h"

namespace Engine {

class RenderContext;

/// A part of the render pipeline, listed by a RenderPipelineAsset. The asset calls Create once when it
/// takes the feature; every camera of every frame then calls AddRenderPasses, where the feature
/// enqueues its passes (RenderContext::EnqueuePass). Dispose runs when the asset lets the feature go.
/// Main thread only.
class RendererFeature : public Object {
public:
    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY void Name(const std::string& aName) { mName = aName; }
    /// An inactive feature is not asked for passes. Default true.
    QV_PROPERTY bool IsActive() const { return mActive; }
    QV_PROPERTY void IsActive(bool aActive) { mActive = aActive; }

    QV_NO_SCRIPT virtual void Create();
    QV_NO_SCRIPT virtual void AddRenderPasses(RenderContext& aContext);
    QV_NO_SCRIPT virtual void Dispose();

private:
    std::string mName;
    bool mActive = true;
};

}  // namespace Engine
