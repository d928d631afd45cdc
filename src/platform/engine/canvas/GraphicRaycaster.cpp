/*
 * Finds the graphics of one canvas under the pointer and appends them to the caller's list,
 * topmost first. Raycast refills mItems from the canvas, then puts each item through its flags,
 * its rectangle, the camera's side, the clip and last the graphic's own HitsAt. Whether a canvas
 * takes part is decided by the one on this object, while the camera and the sorting values of a
 * hit come from its root canvas.
 */
#include "platform/engine/canvas/GraphicRaycaster.h"

#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/input/pointer/PointerEventData.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {

Canvas* GraphicRaycaster::OwnCanvas() const {
    auto owner = Owner();
    auto canvas = owner ? owner->Get<Canvas>() : nullptr;
    return canvas && canvas->IsActiveAndEnabled() ? canvas.get() : nullptr;
}

Camera* GraphicRaycaster::EventCamera() const {
    Canvas* canvas = OwnCanvas();
    // Null stands both for no usable canvas and for an overlay; Raycast tells the two apart with
    // its own checks.
    if (!canvas || canvas->DrawsAsOverlay()) return nullptr;
    Canvas* root = canvas->RootCanvas();
    if (Camera* camera = root->WorldCamera()) return camera;
    return Camera::Main();
}

int GraphicRaycaster::SortOrderPriority() const {
    Canvas* canvas = OwnCanvas();
    return canvas && canvas->DrawsAsOverlay() ? canvas->RootCanvas()->SortingOrder()
                                              : BaseRaycaster::SortOrderPriority();
}

int GraphicRaycaster::RenderOrderPriority() const { return SortOrderPriority(); }

void GraphicRaycaster::Raycast(PointerEventData& aData, std::vector<RaycastResult>& aResults) {
    Canvas* canvas = OwnCanvas();
    if (!canvas) return;
    Canvas* root = canvas->RootCanvas();
    Camera* camera = EventCamera();
    // Only an overlay can be hit without a camera, since its screen points are used directly as
    // world points.
    if (!canvas->DrawsAsOverlay() && !camera) return;
    if (camera && !camera->PixelRect().Contains(aData.position)) return;
    const Transform* rootTransform = root->GetTransform();
    if (!rootTransform) return;
    auto self = std::static_pointer_cast<BaseRaycaster>(shared_from_this());
    mItems.clear();
    canvas->Collect(mItems);
    const Transform* eye = camera ? camera->GetTransform() : nullptr;
    // Hits that were in the list before this call keep their place; only those from here on are
    // sorted and numbered.
    const size_t first = aResults.size();
    for (const CanvasItem& item : mItems) {
        Graphic& graphic = *item.graphic;
        if (!graphic.RaycastTarget() || !item.blocksRaycasts) continue;
        const RectTransform* rect = graphic.RectTransform();
        const Transform* t = graphic.GetTransform();
        if (!rect || !t) continue;
        Vector2 local;
        // This crosses the pointer's ray with the graphic's plane and accepts a crossing behind
        // the camera too, which the distance test below drops.
        if (!rect->ScreenPointToLocalPoint(aData.position, camera, local) || !rect->Rect().Contains(local)) continue;
        const Vector3 world = t->TransformPoint(Vector3(local.x, local.y, 0));
        float distance = 0;
        if (eye) {
            const Vector3 forward = eye->Forward();
            // Distance is measured along the view direction, not in a straight line: a point 10
            // ahead and 3 to the side gives 10.
            distance = Vector3::Dot(world - eye->Position(), forward);
            if (distance < 0) continue;
            // A graphic faces the viewer when its forward points the same way as the camera's. One
            // seen edge-on gives 0 and is dropped as well.
            if (mIgnoreReversed && Vector3::Dot(t->Forward(), forward) <= 0) continue;
        }
        // The clip is held in the root canvas's space as least x, least y, greatest x, greatest y.
        // The upper edges are outside: with x from 0 to 100, a point at 0 passes and one at 100
        // does not.
        const Vector3 inCanvas = rootTransform->InverseTransformPoint(world);
        if (inCanvas.x < item.clip.x || inCanvas.y < item.clip.y || inCanvas.x >= item.clip.z ||
            inCanvas.y >= item.clip.w)
            continue;
        if (!graphic.HitsAt(local)) continue;
        RaycastResult hit;
        hit.gameObject = graphic.Owner();
        hit.module = self;
        hit.distance = distance;
        hit.depth = item.depth;
        hit.sortingLayer = root->SortingLayerID();
        hit.sortingOrder = root->SortingOrder();
        hit.worldPosition = world;
        hit.worldNormal = t->Forward() * -1.0f;
        hit.screenPosition = aData.position;
        aResults.push_back(hit);
    }
    // The graphic drawn last is on top.
    std::stable_sort(aResults.begin() + static_cast<std::ptrdiff_t>(first), aResults.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    // The index is the place in the whole list: after 3 earlier results the first hit here gets 3.
    for (size_t i = first; i < aResults.size(); ++i) aResults[i].index = static_cast<int>(i);
}

}  // namespace Engine
