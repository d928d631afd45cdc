#pragma once

#include "platform/engine/render/Renderer.h"

namespace Engine {

class Canvas;

/// How cameras draw a world-space or camera canvas: the canvas's batches as the sub-meshes of one
/// mesh in the canvas's space. The canvas adds it to its own object and keeps its materials; an
/// overlay canvas gives cameras nothing to draw. Main thread only.
class CanvasBatchRenderer : public Renderer {
public:
    QV_NO_SCRIPT Mesh* DrawnMesh() const override;
};

}  // namespace Engine
