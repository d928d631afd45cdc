#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Vector2.h"
#include "base/Vector3.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/PropertySheet.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Texture2D.h"

namespace Skeleton {

class AnimationState;
class Skeleton;
class SkeletonData;

/// A skeleton on a scene object: it steps its animation state with the frame's game time, poses the
/// skeleton and draws every slot's attachment, back to front, in the object's xy plane facing -z.
/// Each texture draws with a "Sprites/Default" material of its own; the override map swaps any of
/// those for another when drawn (a clone that clips, for instance).
///
/// A template names its data with `mDataName`, which the data loader installed by the host resolves
/// when the component is created. Main thread.
class SkeletonAnimation : public Engine::Renderer {
public:
    SkeletonAnimation();

    /// Makes the skeleton and its animation state from `aData` (null removes them).
    void Initialize(const std::shared_ptr<SkeletonData>& aData);
    QV_PROPERTY std::shared_ptr<SkeletonData> Data() const { return mData; }
    /// Null until initialised.
    QV_PROPERTY std::shared_ptr<::Skeleton::Skeleton> Skeleton() const { return mSkeleton; }
    QV_PROPERTY std::shared_ptr<::Skeleton::AnimationState> AnimationState() const { return mState; }
    /// Multiplies the frame's delta time. Default 1.
    QV_PROPERTY float TimeScale() const { return mTimeScale; }
    QV_PROPERTY void TimeScale(float aScale) { mTimeScale = aScale; }
    /// The data name of a template; setting it after creation loads that data.
    QV_PROPERTY std::string DataName() const { return mDataName; }
    QV_PROPERTY void DataName(const std::string& aName);

    /// Advances the animation state by `aDeltaTime` seconds (times TimeScale), poses the skeleton
    /// and marks the drawing for rebuild. 0 shows a change of animation at once.
    void UpdateSkeleton(float aDeltaTime);

    /// The material each texture draws with, in the order the textures were first drawn.
    QV_PROPERTY std::vector<std::shared_ptr<Engine::Material>> OriginalMaterials() const { return mOriginals; }
    /// Draws with `aReplacement` wherever `aOriginal` would draw; null removes the override.
    void SetMaterialOverride(const std::shared_ptr<Engine::Material>& aOriginal,
                             const std::shared_ptr<Engine::Material>& aReplacement);
    void ClearMaterialOverrides();
    QV_PROPERTY int MaterialOverrideCount() const { return static_cast<int>(mOverrides.size()); }

    /// Resolves a data name to its data; installed by the host. Null data (or no loader) leaves the
    /// component empty, with a warning.
    using DataLoader = std::function<std::shared_ptr<SkeletonData>(const std::string&)>;
    QV_NO_SCRIPT static void SetDataLoader(DataLoader aLoader);

    QV_NO_SCRIPT Engine::Mesh* DrawnMesh() const override;
    QV_NO_SCRIPT void PrepareDraw(const Engine::Camera& aCamera) override;
    QV_NO_SCRIPT const Engine::PropertySheet* DrawBlock() const override { return DrawBlockSheet(); }

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    const Engine::PropertySheet* DrawBlockSheet() const;
    void LoadNamedData();
    void Rebuild();
    std::shared_ptr<Engine::Material> MaterialFor(const std::shared_ptr<Engine::Texture2D>& aTexture);

    std::string mDataName;
    float mTimeScale = 1;
    std::shared_ptr<SkeletonData> mData;
    std::shared_ptr<::Skeleton::Skeleton> mSkeleton;
    std::shared_ptr<::Skeleton::AnimationState> mState;
    std::map<Engine::Texture2D*, std::shared_ptr<Engine::Material>> mByTexture;
    std::vector<std::shared_ptr<Engine::Material>> mOriginals;
    std::map<std::shared_ptr<Engine::Material>, std::shared_ptr<Engine::Material>> mOverrides;
    std::shared_ptr<Engine::Mesh> mMesh;
    bool mDirty = true;
    bool mHasGeometry = false;
    // Reused from frame to frame.
    std::vector<Engine::Vector3> mVertices;
    std::vector<Engine::Vector2> mUvs;
    std::vector<Engine::Color> mColors;
    std::vector<std::vector<int>> mIndices;
    std::vector<std::shared_ptr<Engine::Material>> mDrawMaterials;
};

}  // namespace Skeleton
