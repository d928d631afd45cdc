#pragma once

#include <memory>
#include <string>

#include "host/assets/facade/AssetComponent.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Framework::SpriteAsset {

/// A UI component that loads a static-sprite template and places an instance of it over itself,
/// drawn as a UI image. Main thread.
class UISpriteStatic : public AssetComponent {
public:
    std::string StaticAssetPath;
    std::shared_ptr<Engine::SceneObject> StaticObject;
    /// Stored with the component.
    bool ActiveGlow = false;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    std::shared_ptr<Engine::Material> mMaterial;
};

}  // namespace Quorvalin::Framework::SpriteAsset
