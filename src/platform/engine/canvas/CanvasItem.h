#pragma once

#include "base/Markers.h"
#include "base/Matrix4x4.h"
#include "base/Rect.h"
#include "base/Vector4.h"

namespace Engine {

class Graphic;
class RectTransform;
class Texture;

/// One graphic of a canvas as the canvas found it: where it is in the canvas's space and what clips it.
/// For drawing, the canvas also finds the masks that keep graphics inside them by the stencil.
struct QV_NO_SCRIPT CanvasItem {
    /// A graphic to draw; or the shape of a mask, written into the stencil before the graphics
    /// below it (MaskIn) and taken out again after them (MaskOut).
    enum class Role : uint8_t { Graphic, MaskIn, MaskOut };

    Role role = Role::Graphic;
    /// The graphic, or a mask's graphic; null for a rectangle mask.
    Graphic* graphic = nullptr;
    /// A rectangle mask's rectangle.
    const RectTransform* maskShape = nullptr;
    /// Masks around it that the stencil holds (for a mask, those around the mask).
    int stencilDepth = 0;
    /// A graphic whose material does not take the canvas's clipping and mask values: the stencil
    /// keeps it inside its masks.
    bool stencil = false;
    /// From the graphic's local space to the root canvas's.
    Matrix4x4 toCanvas = Matrix4x4::Identity();
    /// Clip rectangle in the root canvas's space: x min, y min, x max, y max.
    Vector4 clip{-1e9f, -1e9f, 1e9f, 1e9f};
    /// The nearest mask's texture (null: none), its rectangle in canvas space and texture region.
    Texture* maskTexture = nullptr;
    Vector4 maskRect{-1e9f, -1e9f, 1e9f, 1e9f};
    Vector4 maskUv{0, 0, 1, 1};
    /// The product of the canvas groups' alpha above it.
    float alpha = 1;
    bool blocksRaycasts = true;
    /// Drawn (a mask may hide its own graphic).
    bool drawn = true;
    int depth = 0;
};

}  // namespace Engine
