/*
 * Builds a flat grid mesh from vertices, texture coordinates and triangle indices. All three count
 * vertices row by row, x fastest, so the order of the loops has to stay the same in each.
 */
#include "host/map/terrain/MeshSetup.h"

#include "host/map/terrain/Log.h"
#include "platform/engine/render/Mesh.h"

namespace Quorvalin::SlgTerrain {

std::shared_ptr<Engine::Mesh> MeshSetup::BlockMesh(int width, int height) {
    // A 16-bit index reaches vertices 0 to 65535, so 256 x 256 passes and 257 x 256 does not. The
    // product is taken in 64 bits because two large ints would overflow. A side of 1 would divide
    // by zero in the coordinates below.
    if (width < 2 || height < 2 || static_cast<int64_t>(width) * height > 65536) {
        Log::Warn("invalid param. width:" + std::to_string(width) + " height:" + std::to_string(height));
        return nullptr;
    }
    auto mesh = std::make_shared<Engine::Mesh>("BlockMesh");
    mesh->Vertices(CreateBlockVertexes(width, height, {}));
    std::vector<Engine::Vector2> uv;
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j)
            uv.push_back({static_cast<float>(j) / static_cast<float>(width - 1),
                          static_cast<float>(i) / static_cast<float>(height - 1)});
    mesh->Uv(uv);
    std::vector<uint16_t> indices = CreateBlockIndices(width, height, 0);
    mesh->Triangles(std::vector<int>(indices.begin(), indices.end()));
    return mesh;
}

std::vector<Engine::Vector3> MeshSetup::CreateBlockVertexes(int width, int height, const Engine::Vector3& offset) {
    std::vector<Engine::Vector3> vertices;
    if (width < 1 || height < 1) return vertices;
    vertices.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j)
            vertices.push_back({offset.x + static_cast<float>(j), offset.y, offset.z + static_cast<float>(i)});
    return vertices;
}

std::vector<uint16_t> MeshSetup::CreateBlockIndices(int width, int height, int offset) {
    std::vector<uint16_t> indices;
    if (width < 2 || height < 2) return indices;
    indices.reserve(6 * static_cast<size_t>(width - 1) * static_cast<size_t>(height - 1));
    for (int row = 0; row < height - 1; ++row)
        for (int column = 0; column < width - 1; ++column) {
            // With width 3 and offset 0, row 1, column 0 gives b = 3 and the triangles 3, 6, 4 and
            // 4, 6, 7.
            int b = offset + row * width + column;
            for (int index : {b, b + width, b + 1, b + 1, b + width, b + width + 1})
                indices.push_back(static_cast<uint16_t>(index));
        }
    return indices;
}

}  // namespace Quorvalin::SlgTerrain
