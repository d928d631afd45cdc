#pragma once

#include "platform/engine/render/Renderer.h"

namespace Engine {

/// Draws the mesh of the object's MeshFilter with its materials. Main thread only.
class MeshRenderer : public Renderer {
public:
    QV_NO_SCRIPT Mesh* DrawnMesh() const override;
};

}  // namespace Engine
