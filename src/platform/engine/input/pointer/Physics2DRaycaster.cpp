/*
 * Adds at most one result to a pointer's list: the 2D collider met by the view ray, which the base
 * class builds from the camera.
 */
#include "platform/engine/input/pointer/Physics2DRaycaster.h"

#include "platform/engine/input/pointer/PointerEventData.h"
#include "platform/engine/physics/PhysicsScene2D.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/SceneObject.h"

namespace Engine {

void Physics2DRaycaster::Raycast(PointerEventData& aData, std::vector<RaycastResult>& aResults) {
    Ray ray;
    float distance = 0;
    // Success here also means that EventCamera is not null, which the next line relies on.
    if (!ViewRay(aData, ray, distance)) return;
    const RayHit2D hit = PhysicsScene2D::GetRayIntersection(ray, distance, EventCamera()->CullingMask() & EventMask());
    auto object = hit.collider ? hit.collider->Owner() : nullptr;
    if (!object) return;
    RaycastResult result;
    result.gameObject = object;
    result.module = std::static_pointer_cast<BaseRaycaster>(shared_from_this());
    result.distance = hit.distance;
    result.worldPosition = ray.GetPoint(hit.distance);
    // The reversed view ray stands in for a surface normal: direction (0, 0, 1) gives (0, 0, -1).
    result.worldNormal = ray.direction * -1.0f;
    result.screenPosition = aData.position;
    result.index = static_cast<int>(aResults.size());
    if (auto renderer = object->Get<Renderer>()) {
        result.sortingLayer = renderer->SortingLayerID();
        result.sortingOrder = renderer->SortingOrder();
    }
    aResults.push_back(result);
}

}  // namespace Engine
