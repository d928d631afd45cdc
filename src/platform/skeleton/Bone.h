#pragma once

#include <string>

#include "base/Markers.h"
#include "base/Object.h"
#include "platform/skeleton/BoneData.h"

namespace Skeleton {

/// One bone of a live skeleton: its local pose, which animations write, and the world transform
/// that ::Skeleton::UpdateWorldTransform derives from it (skeleton space, world units). Main thread.
class Bone : public Engine::Object {
public:
    QV_NO_SCRIPT Bone(const BoneData& aData, int aIndex) : mData(aData), mIndex(aIndex) { SetToSetupPose(); }

    QV_PROPERTY std::string Name() const { return mData.name; }
    QV_PROPERTY int Index() const { return mIndex; }
    /// The setup pose.
    QV_PROPERTY BoneData Data() const { return mData; }
    void SetToSetupPose();
    QV_NO_SCRIPT const BoneData& Setup() const { return mData; }

    float x = 0;
    float y = 0;
    /// Degrees, counter-clockwise.
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;

    /// World transform: the 2x2 matrix (a b / c d) and the position.
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float worldX = 0;
    float worldY = 0;

    /// Sets the world transform from the local pose under `aParent` (null: under the skeleton's own
    /// placement, given as a matrix and position).
    QV_NO_SCRIPT void UpdateWorld(const Bone* aParent, float aPa, float aPb, float aPc, float aPd, float aPx,
                                  float aPy);

private:
    BoneData mData;
    int mIndex;
};

}  // namespace Skeleton
