#pragma once

#include <memory>

#include "platform/engine/scene/Component.h"

namespace Engine {

class Mesh;

/// Holds the mesh that the object's MeshRenderer draws. Main thread only.
class MeshFilter : public Component {
public:
    QV_PROPERTY std::shared_ptr<Mesh> SharedMesh() const { return mMesh; }
    QV_PROPERTY void SharedMesh(const std::shared_ptr<Mesh>& aMesh) { mMesh = aMesh; }

private:
    std::shared_ptr<Mesh> mMesh;
};

}  // namespace Engine
