// Skeletons: the skeleton JSON with its bones, slots, skins, attachments and animations, posed and
// played for a few steps once it reads.

#include <map>
#include <memory>

#include "FuzzSupport.h"
#include "base/Error.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/Skin.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::EngineLog::ConsoleOutput(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
    const std::string json = Quorvalin::Fuzz::Text(aData, aSize);
    std::shared_ptr<::Skeleton::SkeletonData> data;
    try {
        std::map<std::string, std::shared_ptr<Engine::Texture2D>> textures;
        // The texture names come from the same text that Parse reads below, so each page it asks
        // for already has a small blank texture in the map. Both calls sit in the try block
        // because either may refuse the text.
        for (const std::string& name : ::Skeleton::SkeletonData::TextureNames(json, "fuzz"))
            textures.emplace(name, std::make_shared<Engine::Texture2D>(4, 4));
        data = ::Skeleton::SkeletonData::Parse(json, "fuzz", textures);
    } catch (const Engine::Error&) {
        return 0;
    }
    auto skeleton = ::Skeleton::Skeleton::Create(data);
    auto state = ::Skeleton::AnimationState::Create(data);
    // Each skin is put on in turn, so the last one listed is in place for the steps below.
    for (const auto& skin : data->Skins()) skeleton->SetSkinByName(skin->Name());
    skeleton->SetToSetupPose();
    int track = 0;
    // Animations alternate between tracks 0 and 1: with three of them, the first and third go to
    // track 0 and the second to track 1.
    for (const auto& animation : data->Animations()) state->SetAnimation(track++ % 2, animation, true);
    // Four steps of 0.25 cover one second. The order matters: time advances, the state then poses
    // the skeleton, and world transforms are worked out from that new pose.
    for (int step = 0; step < 4; ++step) {
        state->Update(0.25f);
        state->Apply(*skeleton);
        skeleton->UpdateWorldTransform();
    }
    return 0;
}
