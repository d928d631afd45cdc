/*
 * Plays one named clip at a time and puts its sprite on the renderer. Play picks a clip and gives
 * it its speed, frame set and start time; OnFrame then steps the active clip and passes the
 * resulting sprite and mirror flag to the base class. Two pointers carry a change of animation:
 * CurrentAnimation is the clip asked for, mLastAnimation the one shown until the new frame set is
 * loaded. A heading arrives as a section in SetSpriteDir and is kept as a frame-set index for
 * clips played later.
 */
#include "host/ui/sprites/SpriteAnim.h"

#include "host/core/log/Log.h"

namespace Quorvalin::Framework::SpriteAsset {

void SpriteAnim::OnCreated() {
    // Clips already assigned through Animations take precedence; the authored data is used only
    // when there are none.
    if (mAnimations.empty())
        for (const auto& data : mAnimationData) mAnimations.push_back(std::make_shared<SpriteAnimClip>(data));
    if (!CurrentAnimation) Play(mDefaultAnimationName, Callback());
}

std::shared_ptr<SpriteAnimClip> SpriteAnim::ActiveAnimation() const {
    if (CurrentAnimation && CurrentAnimation->IsResReady()) return CurrentAnimation;
    return mLastAnimation;
}

void SpriteAnim::Play(const std::string& aName, Callback aCallback) {
    if (aName.empty()) return;
    if (CurrentAnimation && CurrentAnimation->Name() == aName) return;
    std::shared_ptr<SpriteAnimClip> clip;
    if (!TryGetAnimation(aName, clip)) {
        Log::Warn("Object {0} Can't find Anim: {1}.", Name(), aName);
        return;
    }
    mLastAnimation = CurrentAnimation;
    if (clip->IsResReady() && mLastAnimation) mLastAnimation->Stop();
    CurrentAnimation = clip;
    // The speed goes in before clip->Play, which works out the first due time from it; a new clip
    // has speed 0 and would not step.
    clip->AnimSpeed = mAnimSpeed;
    clip->SetFramesIndex(mSpriteIndex);
    clip->Play();
    mCompleteCallback = aCallback;
}

void SpriteAnim::SetSpriteDir(int aSectionIndex) {
    // Stored even without a clip, because the base class compares the next heading with this
    // section.
    mSectionIndex = aSectionIndex;
    if (!CurrentAnimation) {
        Log::Warn(Name() + " CurrentAnimation is null.");
        return;
    }
    mSpriteIndex = ConvertSectionIndex2SpriteIndex(CurrentAnimation->DirType(), aSectionIndex);
    CurrentAnimation->SetFramesIndex(mSpriteIndex);
}

void SpriteAnim::SetAnimSpeed(float aAnimSpeed) {
    // Kept for clips played later. The step already scheduled keeps its due time.
    mAnimSpeed = aAnimSpeed;
    if (CurrentAnimation) CurrentAnimation->AnimSpeed = aAnimSpeed;
}

void SpriteAnim::OnFrame() {
    auto active = ActiveAnimation();
    if (!active) {
        SetRenderVisible(false);
        return;
    }
    SetRenderVisible(true);
    if (mLastAnimation && CurrentAnimation && CurrentAnimation->IsResReady()) {
        mLastAnimation->Stop();
        mLastAnimation.reset();
    }
    if (!active->Playing || !active->IsResReady()) return;
    // Stepping comes before Current, so the sprite drawn is the one due now.
    const bool done = active->Update();
    mCurrentSprite = active->Current();
    UpdateRender(mCurrentSprite, active->Mirror());
    if (done && mCompleteCallback) {
        // Moved out and cleared before the call, so that a Play inside the callback can store a
        // new callback without losing it.
        auto callback = std::move(mCompleteCallback);
        mCompleteCallback = Callback();
        callback();
    }
}

void SpriteAnim::PreloadAllAnimAsset(Callback aCallback) {
    if (mAnimations.empty()) {
        if (aCallback) aCallback();
        return;
    }
    // The full count is set before the first load starts: a clip that finishes at once cannot
    // bring it to 0 early.
    auto remaining = std::make_shared<int>(static_cast<int>(mAnimations.size()));
    auto countDown = [remaining, aCallback] {
        if (--*remaining == 0 && aCallback) aCallback();
    };
    for (const auto& clip : mAnimations) clip->PreloadFrames(Callback(countDown));
}

void SpriteAnim::SyncAnimFrameUpdateInfo(SpriteAssetBase* aSpriteAsset) {
    if (!aSpriteAsset) {
        Log::Warn(Name() + " sync anim frame update info err. Source sprite asset is null.");
        return;
    }
    auto* other = dynamic_cast<SpriteAnim*>(aSpriteAsset);
    if (!other) {
        Log::Warn(Name() + " sync anim frame update info err. " + aSpriteAsset->Name() + " is not Sprite Anim.");
        return;
    }
    // Frame number and due time are copied as a pair; a source without a current clip supplies 0
    // for both.
    SetCurrentAnimFrame(other->GetCurrentAnimFrame());
    SetNextFrameUpdateTime(other->GetNextFrameUpdateTime());
}

int SpriteAnim::GetCurrentAnimFrame() const { return CurrentAnimation ? CurrentAnimation->CurrentFrame : 0; }

void SpriteAnim::SetCurrentAnimFrame(int aFrameIndex) {
    if (!CurrentAnimation) {
        Log::Warn(Name() + " set current frame err. Current animation is null");
        return;
    }
    CurrentAnimation->CurrentFrame = aFrameIndex;
}

float SpriteAnim::GetNextFrameUpdateTime() const { return CurrentAnimation ? CurrentAnimation->NextFrameTime : 0; }

void SpriteAnim::SetNextFrameUpdateTime(float aUpdateTime) {
    if (!CurrentAnimation) {
        Log::Warn(Name() + " set current frame err. Current animation is null");
        return;
    }
    CurrentAnimation->NextFrameTime = aUpdateTime;
}

bool SpriteAnim::IsContainsAnimation(const std::string& aName) const {
    if (mAnimations.empty()) {
        Log::Warn("{0} have no animation.", Name());
        return false;
    }
    for (const auto& clip : mAnimations)
        if (clip->Name() == aName) return true;
    return false;
}

bool SpriteAnim::TryGetAnimation(const std::string& aName, std::shared_ptr<SpriteAnimClip>& aClip) const {
    // Cleared first, so a failed search leaves null. With duplicate names the first clip wins.
    aClip.reset();
    if (mAnimations.empty()) {
        Log::Warn("{0} have no animation.", Name());
        return false;
    }
    for (const auto& clip : mAnimations) {
        if (clip->Name() == aName) {
            aClip = clip;
            return true;
        }
    }
    Log::Warn("Animation {1} not found on {0}.", Name(), aName);
    return false;
}

std::optional<std::vector<std::string>> SpriteAnim::GetAllAnimationNames() const {
    if (mAnimations.empty()) return std::nullopt;
    std::vector<std::string> names;
    names.reserve(mAnimations.size());
    for (const auto& clip : mAnimations) names.push_back(clip->Name());
    return names;
}

float SpriteAnim::GetAnimLength(const std::string& aName, float aSpeed) const {
    std::shared_ptr<SpriteAnimClip> clip;
    if (!TryGetAnimation(aName, clip)) return 0;
    // An interval of 0.1 s, 8 sprites and speed 2 give 0.4 s. The authored count is used, so
    // nothing has to be loaded.
    return clip->FrameInterval() * static_cast<float>(clip->SpriteCount()) / aSpeed;
}

// Both components come from the x extent, as callers have always measured it.
Engine::Vector2 SpriteAnim::GetCurAnimSpriteSize() const {
    if (!CurrentAnimation) return {};
    auto sprite = CurrentAnimation->FirstSprite();
    if (!sprite) return {};
    const float width = sprite->Bounds().extents.x * 2;
    return {width, width};
}

Engine::Vector2 SpriteAnim::GetCurSpriteOffset() const {
    if (!CurrentAnimation) return {};
    auto sprite = CurrentAnimation->Current();
    if (!sprite) return {};
    const Engine::Rect rect = sprite->Rect();
    const float ppu = sprite->PixelsPerUnit();
    // Pivot and rectangle are in pixels: a pivot of (32, 0) in a 64 x 64 sprite at 100 pixels per
    // unit gives (0, -0.32).
    return {(sprite->Pivot().x - rect.width * 0.5f) / ppu, (sprite->Pivot().y - rect.height * 0.5f) / ppu};
}

// CurrentFrames is the frame set of the direction; the position within the set is CurrentFrame,
// from GetCurrentAnimFrame.
int SpriteAnim::GetCurAnimFrameIndex() const { return CurrentAnimation ? CurrentAnimation->CurrentFrames : 0; }

ESpriteDirType SpriteAnim::GetCurAnimDirType() const {
    return CurrentAnimation ? CurrentAnimation->DirType() : ESpriteDirType::NONE;
}

}  // namespace Quorvalin::Framework::SpriteAsset
