/*
 * Turns a pointer position into a view ray through the owner's camera and adds a result for each
 * collider hit that still has an object. ViewRay decides whether there is anything to cast;
 * Raycast then does the query.
 */
#include "platform/engine/input/pointer/PhysicsRaycaster.h"

#include "platform/engine/input/pointer/PointerEventData.h"
#include "platform/engine/physics/PhysicsScene.h"
#include "platform/engine/scene/SceneObject.h"

namespace Engine {

Camera* PhysicsRaycaster::EventCamera() const {
    auto owner = Owner();
    auto camera = owner ? owner->Get<Camera>() : nullptr;
    return camera && camera->IsActiveAndEnabled() ? camera.get() : nullptr;
}

bool PhysicsRaycaster::ViewRay(const PointerEventData& aData, Ray& aRay, float& aDistance) const {
    Camera* camera = EventCamera();
    if (!camera || !camera->PixelRect().Contains(aData.position)) return false;
    aRay = camera->ScreenPointToRay(Vector3(aData.position.x, aData.position.y, 0));
    // The reach is the depth between the clip planes: near 1 and far 100 give 99.
    aDistance = camera->FarClipPlane() - camera->NearClipPlane();
    return true;
}

void PhysicsRaycaster::Raycast(PointerEventData& aData, std::vector<RaycastResult>& aResults) {
    Ray ray;
    float distance = 0;
    if (!ViewRay(aData, ray, distance)) return;
    auto self = std::static_pointer_cast<BaseRaycaster>(shared_from_this());
    // A layer must be in both masks: 0110 and 0011 leave 0010. An event mask of -1 has every bit
    // set and changes nothing.
    const int mask = EventCamera()->CullingMask() & mEventMask;
    for (const RayHit& hit : PhysicsScene::RaycastAll(ray, distance, mask)) {
        auto object = hit.collider ? hit.collider->Owner() : nullptr;
        if (!object) continue;
        RaycastResult result;
        result.gameObject = object;
        result.module = self;
        result.distance = hit.distance;
        result.worldPosition = hit.point;
        result.worldNormal = hit.normal;
        result.screenPosition = aData.position;
        // Read before the push, so it equals the slot this result takes.
        result.index = static_cast<int>(aResults.size());
        aResults.push_back(result);
    }
}

}  // namespace Engine
