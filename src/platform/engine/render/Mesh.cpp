/*
 * Keeps a mesh's vertex channels, index lists and blend shapes in memory and feeds them to OpenGL
 * on demand. Setters check their input against the vertex count before storing it, so vertices go
 * in first, then the other channels and the indices. BindForDraw uploads when the data is marked
 * dirty or the graphics device has a new generation, binds the vertex array and fills in the
 * range; the draw call is left to its caller. GL names belong to one device generation and are
 * never deleted in another. All meshes share one running total of uploaded bytes.
 */
#include "platform/engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Gl.h"
#include "platform/engine/render/GpuObjects.h"
#include "platform/engine/render/GraphicsDevice.h"

namespace Engine {
namespace {

// Sum of the mGpuBytes of all meshes. Upload and FreeGpu change both together, so the total stays
// in step.
std::atomic<int64_t> gMeshBytes{0};

// Triangles and any value not listed draw as GL_TRIANGLES.
GLenum GlMode(MeshTopology aTopology) {
    switch (aTopology) {
        case MeshTopology::Lines:
            return GL_LINES;
        case MeshTopology::LineStrip:
            return GL_LINE_STRIP;
        case MeshTopology::Points:
            return GL_POINTS;
        default:
            return GL_TRIANGLES;
    }
}

// Vertex attribute slots that every shader's prelude declares.
enum Slot : GLuint { kPosition = 0, kNormal = 1, kUv0 = 2, kColor = 3, kUv1 = 4, kTangent = 5 };

}  // namespace

Mesh::Mesh(std::string aName) : mName(std::move(aName)) {}

Mesh::~Mesh() { FreeGpu(); }

// An empty channel passes, which is how a caller removes one. Otherwise the count must equal the
// vertex count, because Upload lays every channel out per vertex.
bool Mesh::CheckChannel(size_t aSize, const char* aChannel) const {
    if (aSize == 0 || aSize == mVertices.size()) return true;
    EngineLog::Error("mesh '" + mName + "': " + std::to_string(aSize) + " " + aChannel + " for " +
                     std::to_string(mVertices.size()) + " vertices");
    return false;
}

// Existing indices must stay in range, so a smaller set is refused when an index would point past
// it: with a highest index of 5, six vertices are accepted and five are not. Without indices the
// highest stays -1 and any count passes. A refusal leaves the mesh untouched.
void Mesh::Vertices(const std::vector<Vector3>& aVertices) {
    int highest = -1;
    for (const auto& sub : mSubMeshes)
        for (int i : sub.indices) highest = std::max(highest, i);
    if (highest >= static_cast<int>(aVertices.size())) {
        EngineLog::Error("mesh '" + mName + "': " + std::to_string(aVertices.size()) +
                         " vertices are too few for index " + std::to_string(highest));
        return;
    }
    mVertices = aVertices;
    // Channels of the old vertex count no longer fit.
    auto fit = [this](auto& aChannel) {
        if (!aChannel.empty() && aChannel.size() != mVertices.size()) aChannel.clear();
    };
    fit(mNormals);
    fit(mTangents);
    fit(mUv);
    fit(mUv2);
    fit(mColors);
    RecalculateBounds();
    Changed();
}

void Mesh::Normals(const std::vector<Vector3>& aNormals) {
    if (!CheckChannel(aNormals.size(), "normals")) return;
    mNormals = aNormals;
    Changed();
}
void Mesh::Tangents(const std::vector<Vector4>& aTangents) {
    if (!CheckChannel(aTangents.size(), "tangents")) return;
    mTangents = aTangents;
    Changed();
}
void Mesh::Uv(const std::vector<Vector2>& aUv) {
    if (!CheckChannel(aUv.size(), "uvs")) return;
    mUv = aUv;
    Changed();
}
void Mesh::Uv2(const std::vector<Vector2>& aUv) {
    if (!CheckChannel(aUv.size(), "second uvs")) return;
    mUv2 = aUv;
    Changed();
}
void Mesh::Colors(const std::vector<Color>& aColors) {
    if (!CheckChannel(aColors.size(), "colours")) return;
    mColors = aColors;
    Changed();
}

std::vector<int> Mesh::Triangles() const {
    std::vector<int> all;
    for (const auto& sub : mSubMeshes) all.insert(all.end(), sub.indices.begin(), sub.indices.end());
    return all;
}

// The new list replaces all sub-meshes with one. The old ones are set aside first and swapped back
// if SetIndices refuses the list, so a bad list loses nothing.
void Mesh::Triangles(const std::vector<int>& aTriangles) {
    std::vector<SubMesh> old;
    old.swap(mSubMeshes);
    mSubMeshes.resize(1);
    if (!SetIndices(aTriangles, MeshTopology::Triangles, 0)) mSubMeshes.swap(old);
}

// At least one sub-mesh remains, so 0 or -3 gives 1. Shrinking drops the indices of the removed
// sub-meshes; growing adds empty ones.
void Mesh::SubMeshCount(int aCount) {
    mSubMeshes.resize(static_cast<size_t>(std::max(1, aCount)));
    Changed();
}

// Everything is checked before anything is stored, so a false return leaves the sub-mesh as it
// was. Later code, such as RecalculateNormals, indexes the vertices without checks and relies on
// this.
bool Mesh::SetIndices(const std::vector<int>& aIndices, MeshTopology aTopology, int aSubMesh) {
    if (aSubMesh < 0 || aSubMesh >= SubMeshCount()) {
        EngineLog::Error("mesh '" + mName + "': no sub-mesh " + std::to_string(aSubMesh) + " of " +
                         std::to_string(SubMeshCount()));
        return false;
    }
    // Strips and points accept any count, since a remainder by 1 is 0. Seven indices are refused
    // as triangles (7 % 3 is 1) and also as lines.
    const size_t per = aTopology == MeshTopology::Triangles ? 3 : aTopology == MeshTopology::Lines ? 2 : 1;
    if (aIndices.size() % per != 0) {
        EngineLog::Error("mesh '" + mName + "': " + std::to_string(aIndices.size()) + " indices do not make whole " +
                         (per == 3 ? "triangles" : "lines"));
        return false;
    }
    for (size_t i = 0; i < aIndices.size(); ++i)
        if (aIndices[i] < 0 || aIndices[i] >= VertexCount()) {
            EngineLog::Error("mesh '" + mName + "': index " + std::to_string(aIndices[i]) + " at " + std::to_string(i) +
                             " of sub-mesh " + std::to_string(aSubMesh) + " is outside its " +
                             std::to_string(VertexCount()) + " vertices");
            return false;
        }
    mSubMeshes[aSubMesh] = {aIndices, aTopology};
    Changed();
    return true;
}

bool Mesh::SetTriangles(const std::vector<int>& aTriangles, int aSubMesh) {
    return SetIndices(aTriangles, MeshTopology::Triangles, aSubMesh);
}

std::vector<int> Mesh::GetIndices(int aSubMesh) const {
    if (aSubMesh < 0 || aSubMesh >= SubMeshCount()) return {};
    return mSubMeshes[aSubMesh].indices;
}

MeshTopology Mesh::GetTopology(int aSubMesh) const {
    if (aSubMesh < 0 || aSubMesh >= SubMeshCount()) return MeshTopology::Triangles;
    return mSubMeshes[aSubMesh].topology;
}

// Starts from the first vertex rather than from zero, so the box does not stretch to the origin
// for a mesh that lies away from it.
void Mesh::RecalculateBounds() {
    if (mVertices.empty()) {
        mBounds = {};
        return;
    }
    Vector3 lo = mVertices[0], hi = mVertices[0];
    for (const auto& v : mVertices) {
        lo = Vector3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
        hi = Vector3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
    }
    mBounds = Engine::Bounds::FromMinMax(lo, hi);
}

// Each vertex sums the normals of the triangles that use it, then the sum is brought to unit
// length. The cross product's length is twice the triangle's area, so large triangles pull the
// result more than small ones. Vertices shared between faces come out smooth; a hard edge needs
// separate vertices.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(mVertices.size(), Vector3(0, 0, 0));
    for (const auto& sub : mSubMeshes) {
        if (sub.topology != MeshTopology::Triangles) continue;
        for (size_t i = 0; i + 2 < sub.indices.size(); i += 3) {
            const int a = sub.indices[i], b = sub.indices[i + 1], c = sub.indices[i + 2];
            // Clockwise triangles face the viewer in this left-handed space.
            Vector3 n = Vector3::Cross(mVertices[b] - mVertices[a], mVertices[c] - mVertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (auto& n : normals) n = Vector3::Normalize(n);
    mNormals = std::move(normals);
    Changed();
}

void Mesh::Clear() {
    mVertices.clear();
    mNormals.clear();
    mTangents.clear();
    mUv.clear();
    mUv2.clear();
    mColors.clear();
    mBlendShapes.clear();
    // One empty sub-mesh stays so that SetIndices can fill sub-mesh 0 straight away, and with no
    // indices left, Vertices accepts any count.
    mSubMeshes.assign(1, {});
    mBounds = {};
    Changed();
}

// Only the GPU side is released; the arrays in memory stay. The destroyed mark makes BindForDraw
// return false, so a later draw does not upload the mesh again.
void Mesh::Destroy() {
    FreeGpu();
    MarkDestroyed();
}

int64_t Mesh::TotalGpuMemory() { return gMeshBytes.load(); }

std::string Mesh::ToString() const { return Object::ToString() + " '" + mName + "'"; }

// Names are deleted only in the device generation that made them, as the same numbers could belong
// to other objects in a new one. Zeroing names and bytes makes a second call harmless, which
// happens when the destructor follows Destroy.
void Mesh::FreeGpu() {
    if (mGeneration == GraphicsDevice::Generation() && GraphicsDevice::IsOpen()) {
        if (mVao) {
            glDeleteVertexArrays(1, &mVao);
            GpuObjects::Deleted(GpuObjectKind::VertexArray);
        }
        if (mVertexBuffer) {
            glDeleteBuffers(1, &mVertexBuffer);
            GpuObjects::Deleted(GpuObjectKind::Buffer);
        }
        if (mIndexBuffer) {
            glDeleteBuffers(1, &mIndexBuffer);
            GpuObjects::Deleted(GpuObjectKind::Buffer);
        }
    }
    mVao = mVertexBuffer = mIndexBuffer = 0;
    gMeshBytes -= mGpuBytes;
    mGpuBytes = 0;
    mDirty = true;
}

void Mesh::Upload() {
    // After a change of device generation the old names mean nothing, so they are dropped without
    // deletion and their bytes leave the total before new objects are made.
    if (mGeneration != GraphicsDevice::Generation()) {
        mVao = mVertexBuffer = mIndexBuffer = 0;
        gMeshBytes -= mGpuBytes;
        mGpuBytes = 0;
    }
    mGeneration = GraphicsDevice::Generation();
    if (!mVao) {
        glGenVertexArrays(1, &mVao);
        glGenBuffers(1, &mVertexBuffer);
        glGenBuffers(1, &mIndexBuffer);
        GpuObjects::Made(GpuObjectKind::VertexArray);
        GpuObjects::Made(GpuObjectKind::Buffer, 2);
    }
    // Bound before the buffers, because the vertex array records the attribute pointers and the
    // index buffer binding made below.
    glBindVertexArray(mVao);
    const size_t n = mVertices.size();
    // Channels lie one after another, not interleaved. Four vertices with normals and first uvs
    // take 48 + 48 + 32 = 128 bytes, with normals starting at 48 and uvs at 96.
    const size_t bytes = n * (sizeof(float) * 3) + mNormals.size() * sizeof(float) * 3 +
                         mTangents.size() * sizeof(float) * 4 + mUv.size() * sizeof(float) * 2 +
                         mUv2.size() * sizeof(float) * 2 + mColors.size() * sizeof(float) * 4;
    std::vector<uint8_t> data(bytes);
    size_t at = 0;
    auto put = [&](GLuint aSlot, const void* aSource, size_t aCount, int aComponents) {
        if (aCount == 0) {
            // The vertex array may still have this slot enabled from an earlier upload; disabled,
            // it reads the constant that BindForDraw provides.
            glDisableVertexAttribArray(aSlot);
            return;
        }
        const size_t size = aCount * aComponents * sizeof(float);
        std::memcpy(data.data() + at, aSource, size);
        glEnableVertexAttribArray(aSlot);
        // Stride 0 means tightly packed, and the last argument is a byte offset into the bound
        // array buffer, not an address. The source types must therefore hold nothing but their
        // floats.
        glVertexAttribPointer(aSlot, aComponents, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(at));
        at += size;
    };
    // Must come before the put calls, since glVertexAttribPointer ties each slot to the buffer
    // bound at that moment. The contents can follow later, as the pointers hold only buffer and
    // offset.
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    put(kPosition, mVertices.data(), n, 3);
    put(kNormal, mNormals.data(), mNormals.size(), 3);
    put(kTangent, mTangents.data(), mTangents.size(), 4);
    put(kUv0, mUv.data(), mUv.size(), 2);
    put(kUv1, mUv2.data(), mUv2.size(), 2);
    put(kColor, mColors.data(), mColors.size(), 4);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data.data(), GL_STATIC_DRAW);

    // With 65535 vertices the highest index is 65534, so 65535, which GL can treat as a primitive
    // restart marker, never appears in a 16-bit buffer.
    mWide = n > 65535;
    const size_t indexSize = mWide ? 4 : 2;
    size_t total = 0;
    for (const auto& sub : mSubMeshes) total += sub.indices.size();
    std::vector<uint8_t> indices(total * indexSize);
    mIndexOffsets.clear();
    size_t offset = 0;
    for (const auto& sub : mSubMeshes) {
        // Kept in bytes, as the draw range needs it. Sub-meshes of 6 and 3 indices start at 0 and
        // 12 with 16-bit indices, or at 0 and 24 with 32-bit ones.
        mIndexOffsets.push_back(offset * indexSize);
        for (int i : sub.indices) {
            if (mWide) {
                const auto v = static_cast<uint32_t>(i);
                std::memcpy(indices.data() + offset * 4, &v, 4);
            } else {
                const auto v = static_cast<uint16_t>(i);
                std::memcpy(indices.data() + offset * 2, &v, 2);
            }
            ++offset;
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size()), indices.data(), GL_STATIC_DRAW);
    const auto gpu = static_cast<int64_t>(bytes + indices.size());
    // Only the difference is added, so a mesh that grows from 1000 to 1200 bytes raises the total
    // by 200.
    gMeshBytes += gpu - mGpuBytes;
    mGpuBytes = gpu;
    mDirty = false;
}

// Frames of one shape share its name and must arrive in rising weight order, which
// ApplyBlendShapes relies on. Normal deltas may be left out.
bool Mesh::AddBlendShapeFrame(const std::string& aName, float aWeight, const std::vector<Vector3>& aDeltaVertices,
                              const std::vector<Vector3>& aDeltaNormals) {
    const std::string where = "mesh '" + mName + "': blend shape '" + aName + "'";
    if (aDeltaVertices.size() != mVertices.size() ||
        (!aDeltaNormals.empty() && aDeltaNormals.size() != mVertices.size())) {
        EngineLog::Error(where + ": a frame needs one delta per vertex (" + std::to_string(mVertices.size()) + ")");
        return false;
    }
    auto it =
        std::find_if(mBlendShapes.begin(), mBlendShapes.end(), [&](const BlendShape& b) { return b.name == aName; });
    if (it == mBlendShapes.end()) {
        // A shape added here has no frames, so the weight check below cannot refuse it and leave
        // an empty shape behind.
        mBlendShapes.push_back({aName, {}});
        it = mBlendShapes.end() - 1;
    }
    if (!it->frames.empty() && aWeight <= it->frames.back().weight) {
        EngineLog::Error(where + ": frame weight " + std::to_string(aWeight) + " is not above the last frame's");
        return false;
    }
    it->frames.push_back({aWeight, aDeltaVertices, aDeltaNormals});
    Changed();
    return true;
}

std::string Mesh::GetBlendShapeName(int aShape) const {
    return aShape >= 0 && aShape < BlendShapeCount() ? mBlendShapes[aShape].name : std::string();
}

int Mesh::GetBlendShapeIndex(const std::string& aName) const {
    for (int i = 0; i < BlendShapeCount(); ++i)
        if (mBlendShapes[i].name == aName) return i;
    return -1;
}

int Mesh::GetBlendShapeFrameCount(int aShape) const {
    return aShape >= 0 && aShape < BlendShapeCount() ? static_cast<int>(mBlendShapes[aShape].frames.size()) : 0;
}

float Mesh::GetBlendShapeFrameWeight(int aShape, int aFrame) const {
    // An unknown shape has a frame count of 0, so this one test covers a bad shape as well as a
    // bad frame.
    if (aFrame < 0 || aFrame >= GetBlendShapeFrameCount(aShape)) return 0;
    return mBlendShapes[aShape].frames[aFrame].weight;
}

void Mesh::ClearBlendShapes() {
    mBlendShapes.clear();
    Changed();
}

// Starts from the mesh's own vertices and normals and adds the offsets of each weighted shape on
// top, leaving the mesh unchanged. The summed normals are not brought back to unit length.
void Mesh::ApplyBlendShapes(const std::vector<float>& aWeights, std::vector<Vector3>& aVertices,
                            std::vector<Vector3>& aNormals) const {
    aVertices = mVertices;
    aNormals = mNormals;
    auto add = [](std::vector<Vector3>& aTo, const std::vector<Vector3>& aDelta, float aFactor) {
        // Skips a frame without normal deltas, or one added when the mesh had another vertex
        // count, so the loop never reads past the deltas.
        if (aDelta.size() != aTo.size() || aFactor == 0) return;
        for (size_t v = 0; v < aTo.size(); ++v) aTo[v] = aTo[v] + aDelta[v] * aFactor;
    };
    // Stops at the shorter list: surplus weights are ignored and shapes without a weight stay at
    // rest.
    for (size_t s = 0; s < mBlendShapes.size() && s < aWeights.size(); ++s) {
        const auto& frames = mBlendShapes[s].frames;
        const float w = aWeights[s];
        if (frames.empty() || w == 0) continue;
        // The frame pair around the weight; past the ends, the nearest frame scaled.
        size_t upper = 0;
        while (upper + 1 < frames.size() && frames[upper].weight < w) ++upper;
        const BlendFrame& hi = frames[upper];
        // With frames at 50 and 100, a weight of 25 takes the first frame times 0.5 and 150 takes
        // the last times 1.5. A negative weight scales the first frame backwards.
        if (upper == 0 || w > hi.weight) {
            const float factor = hi.weight != 0 ? w / hi.weight : 0;
            add(aVertices, hi.vertices, factor);
            add(aNormals, hi.normals, factor);
            continue;
        }
        const BlendFrame& lo = frames[upper - 1];
        // For weight 75 between frames at 50 and 100, t is 0.5 and each frame gives half. The
        // divisor is above zero because frame weights strictly rise.
        const float t = (w - lo.weight) / (hi.weight - lo.weight);
        add(aVertices, lo.vertices, 1 - t);
        add(aVertices, hi.vertices, t);
        add(aNormals, lo.normals, 1 - t);
        add(aNormals, hi.normals, t);
    }
}

// False means there is nothing to draw, and the range is then left unfilled. On true the mesh's
// vertex array is bound, whether Upload or the plain bind did it.
bool Mesh::BindForDraw(int aSubMesh, DrawRange& aRange) {
    if (IsDestroyed() || !GraphicsDevice::IsOpen() || mVertices.empty()) return false;
    if (aSubMesh < 0 || aSubMesh >= SubMeshCount()) {
        // Remembers the last bad index, so a draw repeated every frame logs it once rather than
        // each time.
        if (mReportedSubMesh != aSubMesh) {
            EngineLog::Error("mesh '" + mName + "': no sub-mesh " + std::to_string(aSubMesh) + " to draw");
            mReportedSubMesh = aSubMesh;
        }
        return false;
    }
    if (mDirty || mGeneration != GraphicsDevice::Generation() || !mVao)
        Upload();
    else
        glBindVertexArray(mVao);
    const auto& sub = mSubMeshes[aSubMesh];
    if (sub.indices.empty()) return false;
    // Channels the mesh lacks read these constants. A constant is set again only after a draw that fed
    // its slot from an array, which leaves the slot's constant undefined.
    static uint32_t unset = ~0u;
    static int unsetGeneration = -1;
    // Attribute constants belong to the GL context, so a new generation marks every slot as
    // needing its constant again.
    if (unsetGeneration != GraphicsDevice::Generation()) {
        unset = ~0u;
        unsetGeneration = GraphicsDevice::Generation();
    }
    auto constant = [&](bool aMissing, GLuint aSlot, float aX, float aY, float aZ, float aW) {
        // One bit per slot, shared by all meshes. A mesh with colours sets bit 3; the next one
        // without them sends white and clears it, and further meshes without colours skip the GL
        // call.
        const uint32_t bit = 1u << aSlot;
        if (!aMissing) {
            unset |= bit;
        } else if (unset & bit) {
            glVertexAttrib4f(aSlot, aX, aY, aZ, aW);
            unset &= ~bit;
        }
    };
    constant(mNormals.empty(), kNormal, 0, 0, -1, 0);
    constant(mTangents.empty(), kTangent, 1, 0, 0, 1);
    constant(mUv.empty(), kUv0, 0, 0, 0, 1);
    constant(mUv2.empty(), kUv1, 0, 0, 0, 1);
    constant(mColors.empty(), kColor, 1, 1, 1, 1);
    aRange.mode = GlMode(sub.topology);
    aRange.indexType = mWide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    aRange.count = static_cast<int>(sub.indices.size());
    // Read only after the upload check above, since Upload rebuilds the offsets to match the
    // current sub-meshes and index width.
    aRange.offset = mIndexOffsets[aSubMesh];
    return true;
}

}  // namespace Engine
