#pragma once

#include "platform/engine/scene/Component.h"

namespace Engine {

/// Clips what is drawn below its object to the shape of the object's graphic: the graphic's
/// rectangle, and within it the alpha of the graphic's texture. The pointer reaches what is below
/// only inside the rectangle. Needs a graphic on the same object; nested masks clip to the
/// overlap of their rectangles and the nearest one's texture. Main thread only.
class Mask : public Component {
public:
    /// Whether the mask's own graphic is drawn. Default true.
    QV_PROPERTY bool ShowMaskGraphic() const { return mShowMaskGraphic; }
    QV_PROPERTY void ShowMaskGraphic(bool aValue) { mShowMaskGraphic = aValue; }

private:
    bool mShowMaskGraphic = true;
};

}  // namespace Engine
