#pragma once

#include <vector>

#include "platform/engine/canvas/CanvasItem.h"
#include "platform/engine/input/pointer/BaseRaycaster.h"

namespace Engine {

class Canvas;

/// Lets the pointer system find the graphics of the canvas on its object: those that take raycasts,
/// under the pointer within their rectangle, inside every mask above them, and not below a canvas
/// group that lets the pointer through. Later-drawn graphics come first. Main thread only.
class GraphicRaycaster : public BaseRaycaster {
public:
    /// Default true: graphics seen from behind are not hit.
    QV_PROPERTY bool IgnoreReversedGraphics() const { return mIgnoreReversed; }
    QV_PROPERTY void IgnoreReversedGraphics(bool aValue) { mIgnoreReversed = aValue; }

    QV_NO_SCRIPT void Raycast(PointerEventData& aData, std::vector<RaycastResult>& aResults) override;
    /// Null for an overlay canvas; the canvas's camera otherwise (a world canvas without one: the
    /// main camera).
    Camera* EventCamera() const override;
    int SortOrderPriority() const override;
    int RenderOrderPriority() const override;

private:
    Canvas* OwnCanvas() const;

    bool mIgnoreReversed = true;
    std::vector<CanvasItem> mItems;
};

}  // namespace Engine
