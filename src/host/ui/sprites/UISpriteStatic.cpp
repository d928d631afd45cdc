/*
 * Loads a template asset asynchronously, has UISpriteAnim::PlaceView lay an instance over this
 * component, and shows its fixed sprite. An empty path loads nothing.
 */
#include "host/ui/sprites/UISpriteStatic.h"

#include "host/ui/sprites/SpriteStatic.h"
#include "host/ui/sprites/UISpriteAnim.h"

namespace Quorvalin::Framework::SpriteAsset {

void UISpriteStatic::OnCreated() {
    if (StaticAssetPath.empty()) return;
    // Held weakly so that a pending load does not prolong the component's life; the callback gives
    // up if the component is gone or destroyed.
    std::weak_ptr<UISpriteStatic> self = std::static_pointer_cast<UISpriteStatic>(shared_from_this());
    LoadAssetAsync(StaticAssetPath, ActionAsset([self](const std::shared_ptr<Engine::Asset>& aAsset) {
                       auto component = self.lock();
                       if (!component || !aAsset || component->IsDestroyed()) return;
                       component->StaticObject = UISpriteAnim::PlaceView(*component, aAsset);
                       if (!component->StaticObject) return;
                       if (auto sprite = component->StaticObject->Get<SpriteStatic>()) sprite->SetSpriteDir(0);
                   }));
}

void UISpriteStatic::OnDestroyed() { AssetComponent::OnDestroyed(); }

}  // namespace Quorvalin::Framework::SpriteAsset
