/*
 * Finds an object's sprite component, sets how it draws and has it set up the matching renderer;
 * the four functions that take only an object go through Prepare. The three-argument
 * GenerateSpriteRenderer needs no sprite component: it adds a new renderer on each successful call
 * and takes the picture from the asset.
 */
#include "host/ui/sprites/SpriteUtils.h"

#include "host/core/log/Log.h"
#include "platform/engine/render/Texture2D.h"

namespace Quorvalin::Framework::SpriteAsset {
namespace {

template <class T>
std::shared_ptr<T> Prepare(Engine::SceneObject* aObject, SpriteAssetBase::ERenderType aType) {
    if (!aObject) return nullptr;
    auto component = aObject->Get<T>();
    if (!component) return nullptr;
    component->SetRenderType(aType);
    // The accessor is called for its effect on the component, once the render type is set; its
    // result is not used.
    if (aType == SpriteAssetBase::ERenderType::IMAGE_RENDER)
        component->ImageRender();
    else
        component->SpriteRender();
    return component;
}

}  // namespace

std::shared_ptr<SpriteAssetBase> SpriteUtils::GenerateSpriteImage(Engine::SceneObject* aObject) {
    return Prepare<SpriteAssetBase>(aObject, SpriteAssetBase::ERenderType::IMAGE_RENDER);
}

std::shared_ptr<SpriteAssetBase> SpriteUtils::GenerateSpriteRenderer(Engine::SceneObject* aObject) {
    return Prepare<SpriteAssetBase>(aObject, SpriteAssetBase::ERenderType::SPRITE_RENDER);
}

std::shared_ptr<SpriteAnim> SpriteUtils::GenerateSpriteAnimRender(Engine::SceneObject* aObject) {
    return Prepare<SpriteAnim>(aObject, SpriteAssetBase::ERenderType::SPRITE_RENDER);
}

std::shared_ptr<SpriteStatic> SpriteUtils::GenerateSpriteStaticRender(Engine::SceneObject* aObject) {
    auto component = Prepare<SpriteStatic>(aObject, SpriteAssetBase::ERenderType::SPRITE_RENDER);
    // SpriteStatic shows the same sprite for any section, so 0 serves here; the call is what puts
    // the sprite on the renderer.
    if (component) component->SetSpriteDir(0);
    return component;
}

std::shared_ptr<Engine::SpriteRenderer> SpriteUtils::GenerateSpriteRenderer(
    Engine::SceneObject* aObject, const std::shared_ptr<Engine::Object>& aAsset, const Engine::Vector2& aPivot) {
    if (!aObject || !aAsset) {
        Log::Warn("GenerateSpriteRenderer Err! Object or Asset is null!");
        return nullptr;
    }
    auto renderer = std::make_shared<Engine::SpriteRenderer>();
    aObject->AddComponentInstance(renderer);
    if (auto sprite = std::dynamic_pointer_cast<Engine::Sprite>(aAsset)) {
        renderer->Sprite(sprite);
    } else if (auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(aAsset)) {
        // The rectangle is in texture pixels: a 256 by 128 texture gives (0, 0, 256, 128).
        renderer->Sprite(Engine::Sprite::Create(
            texture, Engine::Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())),
            aPivot));
    } else {
        // The renderer is already on the object by now, so an asset of another type leaves it
        // there, and it is still returned, with no sprite assigned.
        Log::Warn("Object {0} SetSprite Err! Invalid Asset.", aObject->Name());
    }
    return renderer;
}

}  // namespace Quorvalin::Framework::SpriteAsset
