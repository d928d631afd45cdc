/*
 * Loads a template asset asynchronously, builds an object from it and lays that object over the
 * component's own. OnCreated starts the load; the callback has PlaceView build the view, keeps it
 * in AnimObject and starts the default clip on the SpriteAnim found there. PlaceView works from
 * its arguments alone, so other components can call it.
 */
#include "host/ui/sprites/UISpriteAnim.h"

#include "host/core/log/Log.h"
#include "host/ui/sprites/SpriteUtils.h"
#include "platform/engine/bundle/TextAsset.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/template/ObjectTemplate.h"

namespace Quorvalin::Framework::SpriteAsset {

std::shared_ptr<Engine::SceneObject> UISpriteAnim::PlaceView(Engine::Component& aOwner,
                                                             const std::shared_ptr<Engine::Asset>& aAsset) {
    auto text = std::dynamic_pointer_cast<Engine::TextAsset>(aAsset);
    auto* transform = aOwner.GetTransform();
    auto owner = aOwner.Owner();
    if (!text || !transform || !owner) return nullptr;
    auto objectTemplate = Engine::ObjectTemplate::Parse(text->Text());
    if (!objectTemplate) {
        Log::Warn("{0} cannot use {1}: it is no object template.", aOwner.Name(), text->Name());
        return nullptr;
    }
    // The view starts as a sibling of the owner, so the anchored position and local scale copied
    // below are measured against the same parent. Only after the copy does it become the owner's
    // child.
    auto view = objectTemplate->Instantiate(transform->Parent());
    if (!view) return nullptr;
    view->Name(aOwner.Name() + "_view");
    SpriteUtils::GenerateSpriteImage(view.get());
    auto ownRect = owner->Get<Engine::RectTransform>();
    auto viewRect = view->Get<Engine::RectTransform>();
    if (ownRect && viewRect) viewRect->AnchoredPosition(ownRect->AnchoredPosition());
    view->GetTransform().LocalScale(transform->LocalScale());
    view->GetTransform().SetParent(transform, true);
    return view;
}

void UISpriteAnim::OnCreated() {
    if (AnimAssetPath.empty()) return;
    // The callback holds a weak pointer so that a pending load does not keep the component alive.
    // By the time it runs, the component may be gone (lock gives null) or destroyed but still
    // referenced (IsDestroyed).
    std::weak_ptr<UISpriteAnim> self = std::static_pointer_cast<UISpriteAnim>(shared_from_this());
    LoadAssetAsync(AnimAssetPath, ActionAsset([self](std::shared_ptr<Engine::Asset> aAsset) {
                       auto component = self.lock();
                       if (!component || !aAsset || component->IsDestroyed()) return;
                       component->AnimObject = PlaceView(*component, aAsset);
                       if (!component->AnimObject) return;
                       component->SpriteAnimComp = component->AnimObject->Get<SpriteAnim>();
                       // A view without a SpriteAnim stays in place in AnimObject, but no clip is
                       // played.
                       if (!component->SpriteAnimComp) return;
                       component->SpriteAnimComp->SetRenderVisible(false);
                       component->SpriteAnimComp->Play(component->DefaultAnimName, SpriteAnim::Callback());
                       component->SpriteAnimComp->SetSpriteDir(component->SectionIndex);
                   }));
}

}  // namespace Quorvalin::Framework::SpriteAsset
