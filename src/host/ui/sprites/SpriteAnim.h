#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Delegate.h"
#include "host/ui/sprites/SpriteAnimClip.h"
#include "host/ui/sprites/SpriteAnimClipData.h"
#include "host/ui/sprites/SpriteAssetBase.h"

namespace Quorvalin::Framework::SpriteAsset {

/// A frame-by-frame animation that faces its heading: named clips, each with one frame set per
/// direction. While a newly played clip loads, the previous one stays on screen. Main thread.
class SpriteAnim : public SpriteAssetBase {
public:
    using Callback = Engine::Delegate<void()>;

    /// The clips; made from the authored descriptions when the component is created.
    QV_PROPERTY std::vector<std::shared_ptr<SpriteAnimClip>>& Animations() { return mAnimations; }
    QV_PROPERTY void Animations(const std::vector<std::shared_ptr<SpriteAnimClip>>& aClips) { mAnimations = aClips; }
    QV_PROPERTY std::string DefaultAnimationName() const { return mDefaultAnimationName; }
    QV_PROPERTY void DefaultAnimationName(const std::string& aName) { mDefaultAnimationName = aName; }
    /// The frame-set index for the current direction.
    QV_PROPERTY int SpriteIndex() const { return mSpriteIndex; }
    /// The current clip if it is ready, else the one kept on screen while it loads.
    QV_PROPERTY std::shared_ptr<SpriteAnimClip> ActiveAnimation() const;

    /// Plays the clip `aName`; `aCallback` runs once when a non-looping clip ends. The clip that
    /// already plays is left alone, its callback too.
    void Play(const std::string& aName, Callback aCallback);
    void SetSpriteDir(int aSectionIndex) override;
    void SetAnimSpeed(float aAnimSpeed);
    float GetAnimSpeed() const { return mAnimSpeed; }
    /// Loads every frame set of every clip; the callback runs once, when all are loaded.
    void PreloadAllAnimAsset(Callback aCallback);
    /// Steps in lock-step with `aSpriteAsset`'s current clip.
    void SyncAnimFrameUpdateInfo(SpriteAssetBase* aSpriteAsset);
    int GetCurrentAnimFrame() const;
    void SetCurrentAnimFrame(int aFrameIndex);
    float GetNextFrameUpdateTime() const;
    void SetNextFrameUpdateTime(float aUpdateTime);
    bool IsContainsAnimation(const std::string& aName) const;
    bool TryGetAnimation(const std::string& aName, std::shared_ptr<SpriteAnimClip>& aClip) const;
    /// The clip names in order; none (null in scripts) without clips.
    std::optional<std::vector<std::string>> GetAllAnimationNames() const;
    /// Seconds: frame interval x sprite count / speed; 0 for an unknown clip.
    float GetAnimLength(const std::string& aName, float aSpeed) const;
    /// Twice the x extent of the current clip's first sprite, in both components; (0, 0) without a clip.
    Engine::Vector2 GetCurAnimSpriteSize() const;
    /// The current sprite's pivot from its middle, in world units; (0, 0) without one.
    Engine::Vector2 GetCurSpriteOffset() const;
    /// The current clip's frame set and direction type; 0 and NONE without a clip.
    int GetCurAnimFrameIndex() const;
    ESpriteDirType GetCurAnimDirType() const;

    std::shared_ptr<SpriteAnimClip> CurrentAnimation;

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    std::vector<SpriteAnimClipData> mAnimationData;
    std::vector<std::shared_ptr<SpriteAnimClip>> mAnimations;
    std::string mDefaultAnimationName;
    std::shared_ptr<Engine::Sprite> mCurrentSprite;
    int mSpriteIndex = 0;
    Callback mCompleteCallback;
    std::shared_ptr<SpriteAnimClip> mLastAnimation;
    float mAnimSpeed = 1;
};

}  // namespace Quorvalin::Framework::SpriteAsset
