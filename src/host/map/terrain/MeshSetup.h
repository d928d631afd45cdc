#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Vector3.h"
#include "platform/engine/render/Mesh.h"

namespace Quorvalin::SlgTerrain {

/// Flat grids of quads on the xz plane.
class MeshSetup {
public:
    /// `width` x `height` vertices a unit apart; null (warning) below 2 in either.
    static std::shared_ptr<Engine::Mesh> BlockMesh(int width, int height);
    /// Vertex i x width + j = offset + (j, 0, i).
    static std::vector<Engine::Vector3> CreateBlockVertexes(int width, int height, const Engine::Vector3& offset);
    /// Two triangles per quad, row by row: b, b + width, b + 1, then b + 1, b + width, b + width + 1.
    static std::vector<uint16_t> CreateBlockIndices(int width, int height, int offset);
};

}  // namespace Quorvalin::SlgTerrain
