/*
 * Holds a clip's frame sets, loads their sprites on demand and steps through them by game time.
 * The authored sets are paired by index with runtime sets, which Runtime creates and
 * LoadFramesAssetImp fills. SetFramesIndex chooses a direction and starts its load if needed;
 * until that ends, the queries for sprite and mirroring fall back to the previous set. Play sets
 * the first due time and Update moves CurrentFrame on from there, so AnimSpeed has to be set
 * before Play.
 */
#include "host/ui/sprites/SpriteAnimClip.h"

#include <cmath>

#include "base/WeakCache.h"
#include "host/assets/core/AssetMgr.h"
#include "host/core/log/Log.h"
#include "platform/engine/bundle/TextAsset.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::Framework::SpriteAsset {
namespace {

float Now() { return static_cast<float>(Engine::Time::GameTime()); }

// The sprites of a sheet's parts: each image part is one sprite over its whole picture, its pivot
// in the middle. Decoded once per loaded part, while anyone holds the sprite.
std::vector<std::shared_ptr<Engine::Sprite>> SheetSprites(const std::vector<std::shared_ptr<Engine::Asset>>& aParts) {
    // A part loaded again after a release or a restart has a new id; the cache forgets the old ones.
    static Engine::WeakCache<int, Engine::Sprite> decoded;
    // Parts that are not text assets or cannot be decoded are left out, so later sprites move
    // down: if the second of four parts fails, the result has indices 0 to 2.
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    for (const auto& part : aParts) {
        auto text = std::dynamic_pointer_cast<Engine::TextAsset>(part);
        if (!text) continue;
        if (auto sprite = decoded.Find(text->GetInstanceID())) {
            sprites.push_back(std::move(sprite));
            continue;
        }
        auto texture = std::make_shared<Engine::Texture2D>(1, 1);
        if (!texture->LoadImage(text->Data())) continue;
        texture->Name(text->Name());
        // Width and height are read after LoadImage, so the rectangle covers the decoded picture
        // and not the 1 x 1 start size.
        auto sprite = Engine::Sprite::Create(
            texture, Engine::Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())),
            Engine::Vector2(0.5f, 0.5f));
        if (!sprite) continue;
        sprite->Name(text->Name());
        decoded.Put(text->GetInstanceID(), sprite);
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

}  // namespace

// Starts without frame sets; Play refuses to start the clip until AllFrames has supplied some.
SpriteAnimClip::SpriteAnimClip(const std::string& aName, float aFrameInterval, bool aLoop)
    : mName(aName), mFrameInterval(aFrameInterval), mLoop(aLoop) {}

SpriteAnimClip::SpriteAnimClip(const SpriteAnimClipData& aData)
    : mName(aData.name),
      mFrameInterval(aData.frameInterval),
      mLoop(aData.loop),
      mDirType(aData.dirType),
      mAllFrames(aData.frames) {}

// The vector is a copy, but its elements are the clip's own runtime sets.
std::vector<std::shared_ptr<RuntimeFrames>> SpriteAnimClip::AllRuntimeFrames() { return Runtime(); }

const std::vector<std::shared_ptr<RuntimeFrames>>& SpriteAnimClip::Runtime() {
    // Only the counts are compared. When they differ, every runtime set is made anew and its
    // loaded sprites are dropped.
    if (mAllRuntimeFrames.size() != mAllFrames.size()) {
        mAllRuntimeFrames.clear();
        for (const auto& frames : mAllFrames) {
            auto runtime = std::make_shared<RuntimeFrames>();
            runtime->Mirror = frames.Mirror;
            mAllRuntimeFrames.push_back(std::move(runtime));
        }
    }
    return mAllRuntimeFrames;
}

bool SpriteAnimClip::IsResReady() {
    // Brings the runtime sets up to date before they are indexed. ActiveFrames passes through here
    // too, which is why Current, FirstSprite and Mirror can read mAllRuntimeFrames directly.
    Runtime();
    return CurrentFrames >= 0 && CurrentFrames < static_cast<int>(mAllRuntimeFrames.size()) &&
           mAllRuntimeFrames[CurrentFrames]->IsLoaded;
}

int SpriteAnimClip::ActiveFrames() { return IsResReady() ? CurrentFrames : LastFrames; }

std::shared_ptr<Engine::Sprite> SpriteAnimClip::Current() {
    const int active = ActiveFrames();
    if (active < 0 || active >= static_cast<int>(mAllRuntimeFrames.size())) return nullptr;
    const auto& sprites = mAllRuntimeFrames[active]->SpriteArr;
    // Checked against the sprites really loaded, which can be fewer than the authored SpriteCount.
    if (CurrentFrame < 0 || CurrentFrame >= static_cast<int>(sprites.size())) return nullptr;
    return sprites[CurrentFrame];
}

std::shared_ptr<Engine::Sprite> SpriteAnimClip::FirstSprite() {
    const int active = ActiveFrames();
    if (active < 0 || active >= static_cast<int>(mAllRuntimeFrames.size())) return nullptr;
    const auto& sprites = mAllRuntimeFrames[active]->SpriteArr;
    return sprites.empty() ? nullptr : sprites.front();
}

bool SpriteAnimClip::Mirror() {
    const int active = ActiveFrames();
    if (active < 0 || active >= static_cast<int>(mAllRuntimeFrames.size())) return false;
    // Taken from the same set as the sprite, so picture and flip match while another direction
    // loads.
    return mAllRuntimeFrames[active]->Mirror;
}

int SpriteAnimClip::SpriteCount() const { return mAllFrames.empty() ? 0 : mAllFrames.front().SpriteCount; }

void SpriteAnimClip::Play() {
    if (mAllFrames.empty()) {
        Log::Fatal("Anim[{0}] must have valid Frames.", mName);
        return;
    }
    Playing = true;
    CurrentFrame = 0;
    mWarnedStep = false;
    // At game time 10 with interval 0.1 and speed 2, the first step is due at 10.05.
    NextFrameTime = Now() + Step();
}

bool SpriteAnimClip::Update() {
    const int active = ActiveFrames();
    if (active < 0 || active >= static_cast<int>(Runtime().size())) return false;
    const auto& set = *mAllRuntimeFrames[active];
    if (!set.IsLoaded) return false;
    const int count = static_cast<int>(set.SpriteArr.size());
    // A set can be loaded and still be empty, for example with an empty path. A non-looping clip
    // then reports its end at once, so its completion is not held up.
    if (count == 0) return !mLoop;
    const float step = Step();
    // Written as a negation so that NaN is caught too; the second test catches an interval that
    // overflows when divided by a tiny speed.
    if (!(step > 0) || !std::isfinite(step)) {
        // An interval or speed of 0 or less never reaches the next frame: the clip holds its frame.
        if (!mWarnedStep)
            Log::Warn("Anim[{0}] cannot step: interval {1}, speed {2}.", mName, mFrameInterval, AnimSpeed);
        mWarnedStep = true;
        return false;
    }
    const float now = Now();
    if (NextFrameTime > now) return false;
    // Every frame due by now, counted at once: the schedule keeps its phase however long the frame.
    const double due = std::floor((static_cast<double>(now) - NextFrameTime) / step) + 1;
    // The last frame is shown for a full step before the end: 4 frames of 0.1 s end 0.4 s after
    // Play.
    if (!mLoop && CurrentFrame + due >= count) {
        NextFrameTime += static_cast<float>((count - CurrentFrame) * static_cast<double>(step));
        Playing = false;
        CurrentFrame = count - 1;
        return true;
    }
    NextFrameTime += static_cast<float>(due * step);
    // From frame 6 of 8, three steps lead to frame 1. The sum stays a double until fmod has
    // brought it below count, since a long gap could exceed an int.
    CurrentFrame = static_cast<int>(std::fmod(CurrentFrame + due, static_cast<double>(count)));
    return false;
}

void SpriteAnimClip::PreloadFrames(Callback aCallback) {
    const auto& runtime = Runtime();
    // The copies of countDown share both values. With 8 sets of which 5 are loaded, 5 are counted
    // in the loop below and 3 when their loads finish.
    auto remaining = std::make_shared<int>(static_cast<int>(runtime.size()));
    auto fired = std::make_shared<bool>(false);
    auto countDown = [remaining, fired, aCallback] {
        if (--*remaining > 0 || *fired) return;
        *fired = true;
        if (aCallback) aCallback();
    };
    if (runtime.empty()) {
        *fired = true;
        if (aCallback) aCallback();
        return;
    }
    for (size_t i = 0; i < runtime.size(); ++i) {
        if (runtime[i]->IsLoaded)
            countDown();
        else
            LoadFramesAssetImp(static_cast<int>(i), Callback(countDown));
    }
}

void SpriteAnimClip::LoadFramesAssetImp(int aIndex, Callback aCallback) {
    const auto& runtime = Runtime();
    if (aIndex < 0 || aIndex >= static_cast<int>(runtime.size())) return;
    auto set = runtime[aIndex];
    // The clip must be owned by a shared_ptr here, so no load can start from its constructor. The
    // weak pointer keeps a running load from prolonging the clip's life.
    std::weak_ptr<SpriteAnimClip> self = std::static_pointer_cast<SpriteAnimClip>(shared_from_this());
    // What a finished load does: the set's sprites, and the current frame kept within them.
    auto finish = [self, set, aCallback](std::shared_ptr<AssetManager::AssetReference> aReference,
                                         std::vector<std::shared_ptr<Engine::Asset>> aParts) {
        set->SpriteArr = SheetSprites(aParts);
        set->AtlasAssetRef = std::move(aReference);
        set->IsLoaded = true;
        auto clip = self.lock();
        // If the clip has gone, the set still has its sprites, but the callback is not run.
        if (!clip) return;
        const auto& frames = clip->mAllFrames;
        // The frame number may come from a direction with more frames: frame 6 in a set of 6 goes
        // back to 0.
        if (clip->CurrentFrames >= 0 && clip->CurrentFrames < static_cast<int>(frames.size()) &&
            clip->CurrentFrame >= frames[clip->CurrentFrames].SpriteCount)
            clip->CurrentFrame = 0;
        if (aCallback) aCallback();
    };
    const std::string& path = mAllFrames[aIndex].AtlasFilePath;
    if (path.empty()) {
        // Counts as loaded with no sprites, so the clip does not wait for a sheet that was never
        // named.
        set->IsLoaded = true;
        if (aCallback) aCallback();
        return;
    }
    auto manager = AssetManager::AssetMgr::Instance();
    if (!manager) {
        // Without a manager the set is marked loaded and empty, and SetFramesIndex will not try it
        // again.
        finish(nullptr, {});
        return;
    }
    manager->LoadAllSubAssetsAsync("Art/Bundled/" + path, AssetManager::AssetMgr::ActionAssetReferenceAssets(finish),
                                   2);
}

void SpriteAnimClip::SetFramesIndex(int aIndex) {
    if (aIndex < 0 || aIndex >= static_cast<int>(mAllFrames.size())) {
        Log::Fatal("Anim[{0}] SetCurrentFrames [{1}] override range.", mName, aIndex);
        return;
    }
    // ActiveFrames returns this index until the new set is loaded. CurrentFrame is kept, so a turn
    // continues the movement at the same frame.
    LastFrames = CurrentFrames;
    CurrentFrames = aIndex;
    const auto& runtime = Runtime();
    // For a set still to be loaded, the finished load checks the frame number; for a loaded one it
    // is checked here.
    if (!runtime[aIndex]->IsLoaded)
        LoadFramesAssetImp(aIndex, Callback());
    else if (CurrentFrame >= mAllFrames[aIndex].SpriteCount)
        CurrentFrame = 0;
}

}  // namespace Quorvalin::Framework::SpriteAsset
