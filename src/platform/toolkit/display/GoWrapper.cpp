#include "platform/toolkit/display/GoWrapper.h"

#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/toolkit/display/Stage.h"

namespace Toolkit {
namespace {

void SetLayer(Engine::SceneObject& aObject, int aLayer) {
    aObject.Layer(aLayer);
    auto& transform = aObject.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i)
        if (auto* child = transform.GetChild(i)) SetLayer(*child->Owner(), aLayer);
}

}  // namespace

GoWrapper::GoWrapper() : DisplayObject("GoWrapper") {}

std::shared_ptr<Engine::SceneObject> GoWrapper::WrapTarget() const {
    auto target = mTarget.lock();
    return target && !target->IsDestroyed() ? target : nullptr;
}

void GoWrapper::SetWrapTarget(const std::shared_ptr<Engine::SceneObject>& aTarget) {
    mTarget = aTarget;
    const auto self = GameObject();
    if (!aTarget || aTarget->IsDestroyed() || !self) return;
    aTarget->GetTransform().SetParent(&self->GetTransform(), false);
    SetLayer(*aTarget, Stage::kLayer);
}

void GoWrapper::Update(UpdateContext& aContext) {
    for (size_t i = 0; i < mHooks.size(); ++i) mHooks[i](aContext);
}

}  // namespace Toolkit
