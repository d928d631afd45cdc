#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "EngineFixture.h"
#include "host/ui/sprites/SpriteAnim.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Framework::SpriteAsset {

/// An engine with a stepped clock and the host log captured, and sprites to show.
class SpriteTest : public Engine::EngineTest {
protected:
    /// `aCount` sprites of 8 x 4 pixels, named "0", "1", ...
    static std::vector<std::shared_ptr<Engine::Sprite>> Sprites(int aCount) {
        std::vector<std::shared_ptr<Engine::Sprite>> sprites;
        for (int i = 0; i < aCount; ++i) {
            auto texture = std::make_shared<Engine::Texture2D>(8, 4);
            auto sprite = Engine::Sprite::Create(texture, Engine::Rect(0, 0, 8, 4), Engine::Vector2(0.5f, 0.5f));
            sprite->Name(std::to_string(i));
            sprites.push_back(sprite);
        }
        return sprites;
    }

    /// A clip whose frame sets are loaded already, each with `aSprites`.
    static std::shared_ptr<SpriteAnimClip> Clip(const std::string& aName, float aInterval, bool aLoop, int aSets,
                                                const std::vector<std::shared_ptr<Engine::Sprite>>& aSprites) {
        auto clip = std::make_shared<SpriteAnimClip>(aName, aInterval, aLoop);
        clip->AllFrames().resize(aSets);
        for (const auto& set : clip->AllRuntimeFrames()) {
            set->SpriteArr = aSprites;
            set->IsLoaded = true;
        }
        return clip;
    }

    /// An object with a SpriteAnim holding `aClips`, drawing through a sprite renderer.
    std::shared_ptr<SpriteAnim> Anim(const std::vector<std::shared_ptr<SpriteAnimClip>>& aClips) {
        auto object = std::make_shared<Engine::SceneObject>("troop");
        mObjects.push_back(object);
        auto anim = std::make_shared<SpriteAnim>();
        anim->Animations() = aClips;
        object->AddComponentInstance(anim);
        return anim;
    }

    std::string Shown(SpriteAnim& aAnim) {
        auto sprite = aAnim.SpriteRender()->Sprite();
        return sprite ? sprite->Name() : "none";
    }

    Tests::LogCapture mLogCapture;
    std::vector<std::shared_ptr<Engine::SceneObject>> mObjects;
};

}  // namespace Quorvalin::Framework::SpriteAsset
