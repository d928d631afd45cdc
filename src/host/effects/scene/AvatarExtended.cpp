/*
 * Swaps and adjusts the materials of an avatar's renderers while remembering the native ones.
 * OnCreated records each renderer's material, name and queue, and the replace methods rely on that
 * record to match materials and to restore them. The property setters write to whichever material
 * a renderer holds at that moment, whereas the queue methods work on the recorded native material
 * and the replacement copy. Empty entries in MaterialInfoArray are tolerated throughout.
 */
#include "host/effects/scene/AvatarExtended.h"

#include <regex>

#include "host/core/frame/MainLoop.h"
#include "host/core/log/Log.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Framework::SceneEx {

// Each part of the pattern is optional and is removed wherever it occurs, so "Body (Instance)"
// becomes "Body" and "Fur Red.mat" becomes "FurRed". Empty matches change nothing.
std::string AvatarExtended::CleanName(const std::string& aName) {
    static const std::regex pattern(R"(\s?(\(Instance\))?(\.mat)?)");
    return std::regex_replace(aName, pattern, "");
}

void AvatarExtended::OnCreated() { FindMaterialInfo(); }

void AvatarExtended::OnDestroyed() {
    // Without this the main loop would keep the handler after the avatar is gone.
    if (mTransition) MainLoop::Instance().OnUpdate.Remove(mTransition);
}

// At most one handler is registered at a time: the old one leaves the update event before the new
// one is stored. An empty handler just stops the current transition.
void AvatarExtended::Transition(const JsIntegration::ActionFloat& aHandler) {
    if (mTransition) MainLoop::Instance().OnUpdate.Remove(mTransition);
    mTransition = aHandler;
    if (mTransition && !IsDestroyed()) MainLoop::Instance().OnUpdate.Add(mTransition);
}

// Has to run before any replacement, because it takes whatever material the renderer holds as the
// native one. A missing material clears the name, which keeps ReplaceMaterial from matching that
// entry.
void AvatarExtended::FindMaterialInfo() {
    for (const auto& info : MaterialInfoArray) {
        if (!info) continue;
        info->MaterialNative = info->RendererComp ? info->RendererComp->SharedMaterial() : nullptr;
        if (info->MaterialNative) {
            info->MaterialNativeName = CleanName(info->MaterialNative->Name());
            info->DefaultQueue = info->MaterialNative->RenderQueue();
        } else {
            info->MaterialNativeName = std::nullopt;
        }
    }
    // The avatar works on its own copies, so later property changes do not reach the materials
    // first assigned to the sets.
    for (auto& set : PredefinedMaterial)
        for (auto& mat : set.materialArr)
            if (mat) mat = Engine::Material::CopyOf(*mat);
}

// The offset is relative and adds up: a queue of 2450 shifted by 10 and then by 5 ends at 2465,
// and RevertRenderQueue brings it back to 2450.
void AvatarExtended::OffsetRenderQueue(int32_t aValue) {
    for (const auto& info : MaterialInfoArray) {
        if (!info) continue;
        if (info->MaterialReplaceInstance)
            info->MaterialReplaceInstance->RenderQueue(info->MaterialReplaceInstance->RenderQueue() + aValue);
        if (info->MaterialNative) info->MaterialNative->RenderQueue(info->MaterialNative->RenderQueue() + aValue);
    }
}

void AvatarExtended::RevertRenderQueue() {
    for (const auto& info : MaterialInfoArray) {
        if (!info) continue;
        // The replacement also takes the queue recorded from the native material, whatever queue
        // it was copied with.
        if (info->MaterialReplaceInstance) info->MaterialReplaceInstance->RenderQueue(info->DefaultQueue);
        if (info->MaterialNative) info->MaterialNative->RenderQueue(info->DefaultQueue);
    }
}

void AvatarExtended::SetShadowHeight(float aValue) {
    for (const auto& info : MaterialInfoArray)
        if (info && info->RendererComp)
            if (auto mat = info->RendererComp->SharedMaterial()) mat->SetVector("_ShadowPlane", {0, 1, 0, aValue});
}

// The value stays with the material now on the renderer; one swapped in later does not receive it.
void AvatarExtended::SetMaterialProperty(const std::string& aName, float aValue) {
    if (IsDestroyed()) return;
    for (const auto& info : MaterialInfoArray)
        if (info && info->RendererComp)
            if (auto mat = info->RendererComp->SharedMaterial()) mat->SetFloat(aName, aValue);
}

void AvatarExtended::SetMaterialProperty(const std::string& aName, float aColorR, float aColorG, float aColorB,
                                         float aColorA) {
    if (IsDestroyed()) return;
    for (const auto& info : MaterialInfoArray)
        if (info && info->RendererComp)
            if (auto mat = info->RendererComp->SharedMaterial())
                mat->SetColor(aName, Engine::Color(aColorR, aColorG, aColorB, aColorA));
}

// Without a name, each renderer gets its native material back. An unknown name changes nothing but
// logs a warning.
void AvatarExtended::ReplacePredefinedMaterial(const std::optional<std::string>& aName) {
    const std::string objectName = Name();
    if (!aName) {
        for (const auto& info : MaterialInfoArray) {
            if (!info || !info->RendererComp) {
                Log::Warn("null renderer in MaterialInfoArray " + objectName);
                continue;
            }
            info->RendererComp->SharedMaterial(info->MaterialNative);
        }
        return;
    }
    // The search runs to the end, so the last set wins when two share a name.
    const MaterialDefine* set = nullptr;
    for (const auto& candidate : PredefinedMaterial)
        if (candidate.name == *aName) set = &candidate;
    if (!set) {
        Log::Warn("material " + *aName + " not found");
        return;
    }
    // Sets are matched by position: materialArr[i] goes to the renderer of MaterialInfoArray[i].
    // If a set has two materials for three renderers, the third keeps its current material and a
    // warning is logged.
    for (size_t i = 0; i < MaterialInfoArray.size(); ++i) {
        const auto& info = MaterialInfoArray[i];
        if (!info || !info->RendererComp) {
            Log::Warn("null renderer in MaterialInfoArray " + objectName);
        } else if (i >= set->materialArr.size() || !set->materialArr[i]) {
            Log::Warn("missing material for " + *aName + " in avatar predefined material list");
        } else {
            info->RendererComp->SharedMaterial(set->materialArr[i]);
        }
    }
}

// Null drops the replacement copies and restores the native materials. Otherwise a single entry,
// found by name, receives a copy of aMaterial.
void AvatarExtended::ReplaceMaterial(const std::shared_ptr<Engine::Material>& aMaterial) {
    if (!aMaterial) {
        for (const auto& info : MaterialInfoArray) {
            if (!info) continue;
            info->MaterialReplaceInstance = nullptr;
            if (info->RendererComp) info->RendererComp->SharedMaterial(info->MaterialNative);
        }
        return;
    }
    const std::string name = aMaterial->Name();
    // An entry matches when the new name starts with its recorded name: "Body_Gold" fits "Body",
    // but "NewBody" does not. The first match ends the search, so with both "Body" and "BodyArm"
    // recorded, their order decides who gets "BodyArm_Gold".
    for (const auto& info : MaterialInfoArray) {
        if (!info || !info->MaterialNativeName || name.rfind(*info->MaterialNativeName, 0) != 0) continue;
        info->MaterialReplaceInstance = Engine::Material::CopyOf(*aMaterial);
        if (info->RendererComp) info->RendererComp->SharedMaterial(info->MaterialReplaceInstance);
        return;
    }
    Log::Warn("not found corresponding material for {0}, replace failed", name);
}

}  // namespace Quorvalin::Framework::SceneEx
