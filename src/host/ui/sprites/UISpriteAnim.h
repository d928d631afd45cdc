#pragma once

#include <memory>
#include <string>

#include "host/assets/facade/AssetComponent.h"
#include "host/ui/sprites/SpriteAnim.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Framework::SpriteAsset {

/// A UI component that loads a sprite-animation template, places an instance of it over itself
/// drawn as a UI image, and plays its default clip facing its section. Main thread.
class UISpriteAnim : public AssetComponent {
public:
    std::string AnimAssetPath;
    std::string DefaultAnimName;
    /// Direction section 0..15.
    int SectionIndex = 0;
    std::shared_ptr<SpriteAnim> SpriteAnimComp;
    std::shared_ptr<Engine::SceneObject> AnimObject;

    /// The instance of the template `aAsset` placed over `aOwner`, in UI-image mode; null when the
    /// asset is no template. Shared with UISpriteStatic.
    QV_NO_SCRIPT static std::shared_ptr<Engine::SceneObject> PlaceView(Engine::Component& aOwner,
                                                                       const std::shared_ptr<Engine::Asset>& aAsset);

protected:
    void OnCreated() override;
};

}  // namespace Quorvalin::Framework::SpriteAsset
