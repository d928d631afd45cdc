/*
 * Keeps the asset switches and bundle-unload numbers as private fields behind const getters, with
 * one setter for the memory size. Nothing is checked or clamped here, so a reader gets exactly the
 * number that was stored, a negative one included.
 */
#pragma once

#include "base/Markers.h"
#include "base/Object.h"

namespace Quorvalin::Game {

/// Settings section AssetConf: asset switches. Only the settings file sets them, except
/// AssetBundleUnloadMemorySize.
class AssetConfig : public Engine::Object {
public:
    QV_PROPERTY bool DisposeAssetLayer() const { return mDisposeAssetLayer; }
    /// An asset component returns its asset references when it goes away.
    QV_PROPERTY bool DisposeAssetAssetComponent() const { return mDisposeAssetAssetComponent; }
    // The DisposeAsset switches are independent of each other; turning one on leaves the rest as
    // they are.
    QV_PROPERTY bool DisposeAssetTimeline() const { return mDisposeAssetTimeline; }
    QV_PROPERTY bool DisposeAssetShader() const { return mDisposeAssetShader; }
    QV_PROPERTY bool DisposeAssetSpriteAnim() const { return mDisposeAssetSpriteAnim; }
    /// Seconds.
    QV_PROPERTY float AssetBundleUnloadDelay() const { return mAssetBundleUnloadDelay; }
    // A signed count; the getter passes a negative number through unchanged.
    QV_PROPERTY int AssetBundleUnloadMaxNum() const { return mAssetBundleUnloadMaxNum; }
    /// The one key scripts may also set.
    QV_PROPERTY int AssetBundleUnloadMemorySize() const { return mAssetBundleUnloadMemorySize; }
    // Takes effect only for code that reads the getter afterwards, as nothing is notified of the
    // change.
    QV_PROPERTY void AssetBundleUnloadMemorySize(int aValue) { mAssetBundleUnloadMemorySize = aValue; }
    QV_PROPERTY bool AssetMgrRuntimeInfoPoolDisable() const { return mAssetMgrRuntimeInfoPoolDisable; }
    QV_PROPERTY bool AssetMgrRequestInfoPoolDisable() const { return mAssetMgrRequestInfoPoolDisable; }
    QV_PROPERTY bool AssetReferencePoolDisable() const { return mAssetReferencePoolDisable; }
    QV_PROPERTY bool StartAllBundleWhenLoad() const { return mStartAllBundleWhenLoad; }
    QV_PROPERTY bool CloseAfterReadApk() const { return mCloseAfterReadApk; }
    QV_PROPERTY bool AssetMgrCacheLoadAll() const { return mAssetMgrCacheLoadAll; }

private:
    // With no key in the file the switches stay false and the numbers 0, so a fresh object has
    // each of them off.
    bool mDisposeAssetLayer = false;
    bool mDisposeAssetAssetComponent = false;
    bool mDisposeAssetTimeline = false;
    bool mDisposeAssetShader = false;
    bool mDisposeAssetSpriteAnim = false;
    float mAssetBundleUnloadDelay = 0;
    int mAssetBundleUnloadMaxNum = 0;
    int mAssetBundleUnloadMemorySize = 0;
    // The PoolDisable switches are worded negatively: false, the start value, means not disabled.
    bool mAssetMgrRuntimeInfoPoolDisable = false;
    bool mAssetMgrRequestInfoPoolDisable = false;
    bool mAssetReferencePoolDisable = false;
    bool mStartAllBundleWhenLoad = false;
    bool mCloseAfterReadApk = false;
    bool mAssetMgrCacheLoadAll = false;
};

}  // namespace Quorvalin::Game
