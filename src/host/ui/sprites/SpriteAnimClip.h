#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Delegate.h"
#include "base/Object.h"
#include "host/ui/sprites/ESpriteDirType.h"
#include "host/ui/sprites/Frames.h"
#include "host/ui/sprites/RuntimeFrames.h"
#include "host/ui/sprites/SpriteAnimClipData.h"
#include "platform/engine/render/Sprite.h"

namespace Quorvalin::Framework::SpriteAsset {

/// One named frame-by-frame clip: its frame interval, loop flag, direction type and one frame set
/// per direction, each loaded on demand from its sprite sheet. Times are the engine's scaled game
/// time in seconds. Main thread.
class SpriteAnimClip : public Engine::Object {
public:
    using Callback = Engine::Delegate<void()>;

    SpriteAnimClip(const std::string& aName, float aFrameInterval, bool aLoop);
    /// The clip of an authored description.
    QV_NO_SCRIPT explicit SpriteAnimClip(const SpriteAnimClipData& aData);

    QV_PROPERTY std::string Name() const { return mName; }
    /// Seconds between two frames at speed 1.
    QV_PROPERTY float FrameInterval() const { return mFrameInterval; }
    QV_PROPERTY bool Loop() const { return mLoop; }
    QV_PROPERTY ESpriteDirType DirType() const { return mDirType; }
    QV_PROPERTY void DirType(ESpriteDirType aType) { mDirType = aType; }
    QV_PROPERTY int FramesCount() const { return static_cast<int>(mAllFrames.size()); }
    /// The authored frame sets.
    QV_PROPERTY std::vector<Frames>& AllFrames() { return mAllFrames; }
    /// Replaces the frame sets; their loaded forms are made again on next use.
    QV_PROPERTY void AllFrames(const std::vector<Frames>& aFrames) {
        mAllFrames = aFrames;
        mAllRuntimeFrames.clear();
    }
    /// One per frame set, made on first use.
    QV_PROPERTY std::vector<std::shared_ptr<RuntimeFrames>> AllRuntimeFrames();

    /// The frame set CurrentFrames is loaded.
    QV_PROPERTY bool IsResReady();
    /// CurrentFrames when loaded, else LastFrames (-1 for none).
    QV_PROPERTY int ActiveFrames();
    /// Sprite CurrentFrame of the active set; null without one.
    QV_PROPERTY std::shared_ptr<Engine::Sprite> Current();
    QV_PROPERTY std::shared_ptr<Engine::Sprite> FirstSprite();
    QV_PROPERTY bool Mirror();
    /// The authored SpriteCount of the first frame set; 0 without sets.
    QV_PROPERTY int SpriteCount() const;

    /// Starts from the first frame; the first step is due one frame time from now.
    void Play();
    /// Steps the frames that are due; true when a non-looping clip ends in this step.
    bool Update();
    void Stop() { Playing = false; }
    /// Loads every frame set; the callback runs once, when all are loaded.
    void PreloadFrames(Callback aCallback);
    void LoadFramesAssetImp(int aIndex, Callback aCallback);
    /// Uses frame set `aIndex`, loading it when needed. Out of range: a fatal line, nothing changes.
    void SetFramesIndex(int aIndex);
    /// Frame sets stay until their references are freed.
    void ReleaseAsset() {}

    int CurrentFrames = 0;
    int LastFrames = -1;
    int CurrentFrame = 0;
    float NextFrameTime = 0;
    bool Playing = false;
    float AnimSpeed = 0;

private:
    const std::vector<std::shared_ptr<RuntimeFrames>>& Runtime();
    // Seconds of game time per frame at the current speed; not above 0 when the clip cannot step.
    float Step() const { return AnimSpeed > 0 && mFrameInterval > 0 ? mFrameInterval / AnimSpeed : 0; }

    std::string mName;
    float mFrameInterval = 0.1f;
    bool mLoop = true;
    ESpriteDirType mDirType = ESpriteDirType::EIGHT_DIR;
    std::vector<Frames> mAllFrames;
    std::vector<std::shared_ptr<RuntimeFrames>> mAllRuntimeFrames;
    bool mWarnedStep = false;
};

}  // namespace Quorvalin::Framework::SpriteAsset
