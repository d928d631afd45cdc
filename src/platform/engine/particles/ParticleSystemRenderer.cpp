/*
 * Turns the state of a ParticleSystem into triangles laid out for one camera. Build reads either
 * the particles or the trails and appends world-space vertices to a Geometry; Write runs it for
 * the parts asked for, moves the result into the wanted space, joins both parts into one vertex
 * list and replaces the contents of the target mesh. Baking fills a caller's mesh, while
 * PrepareDraw refills mDrawn, which DrawnMesh then hands out. Since mDrawn holds only the view of
 * the camera prepared last, PrepareDraw has to run before DrawnMesh for each camera.
 */
#include "platform/engine/particles/ParticleSystemRenderer.h"

#include <cmath>

#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {
namespace {

constexpr float kDegToRad = 0.017453292f;

// Does not clamp t; the trail code passes a value already held between 0 and 1.
Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

/// Triangles in world space.
struct ParticleSystemRenderer::Geometry {
    // Positions, uv and colors grow in step, one entry per vertex; triangles holds indices into
    // them, three to a triangle.
    std::vector<Vector3> positions;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;

    // aRight and aUp are half edges, so the quad spans twice their length. Corners run lower left,
    // upper left, upper right, lower right, and the uv pairs keep that order: a rect of (0.5, 0,
    // 0.5, 0.5) gives (0.5, 0), (0.5, 0.5), (1, 0.5), (1, 0).
    void Quad(const Vector3& aCenter, const Vector3& aRight, const Vector3& aUp, const float aRect[4],
              const Color& aColor) {
        const int base = static_cast<int>(positions.size());
        positions.push_back(aCenter - aRight - aUp);
        positions.push_back(aCenter - aRight + aUp);
        positions.push_back(aCenter + aRight + aUp);
        positions.push_back(aCenter + aRight - aUp);
        uv.push_back({aRect[0], aRect[1]});
        uv.push_back({aRect[0], aRect[1] + aRect[3]});
        uv.push_back({aRect[0] + aRect[2], aRect[1] + aRect[3]});
        uv.push_back({aRect[0] + aRect[2], aRect[1]});
        for (int i = 0; i < 4; ++i) colors.push_back(aColor);
        // Clockwise as seen from where aRight x aUp points away: the front faces the viewer.
        for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(base + i);
    }
};

ParticleSystemRenderer::ParticleSystemRenderer() : mDrawn(std::make_shared<Engine::Mesh>("particles")) {}

// Null when there are fewer than two shared materials.
std::shared_ptr<Material> ParticleSystemRenderer::TrailMaterial() const {
    auto materials = SharedMaterials();
    return materials.size() > 1 ? materials[1] : nullptr;
}

void ParticleSystemRenderer::TrailMaterial(const std::shared_ptr<Material>& aMaterial) {
    auto materials = SharedMaterials();
    // Only a short list is resized, so materials past the second survive. Starting from an empty
    // list, the first slot is left null.
    if (materials.size() < 2) materials.resize(2);
    materials[1] = aMaterial;
    SharedMaterials(materials);
}

// Looked up on each call and not owned; null without an owner or without a ParticleSystem on it.
ParticleSystem* ParticleSystemRenderer::System() const {
    auto owner = Owner();
    return owner ? owner->Get<ParticleSystem>().get() : nullptr;
}

// Handles trails or particles per call, not both. If the system or a transform is missing it adds
// nothing, and Write then leaves the mesh empty.
void ParticleSystemRenderer::Build(Geometry& aOut, const Camera& aCamera, bool aTrails) const {
    const ParticleSystem* system = System();
    const Transform* camera = aCamera.GetTransform();
    const Transform* own = GetTransform();
    if (!system || !camera || !own) return;
    const Vector3 viewRight = camera->Right(), viewUp = camera->Up(), viewForward = camera->Forward();

    if (aTrails) {
        const auto trails = system->Trails();
        // Builds one ribbon from points ordered oldest first, with two vertices per point. Fewer
        // than two points have no direction and draw nothing.
        auto strip = [&](const std::vector<ParticleSystem::Particle::Point>& aPoints, const Vector3* aHead,
                         float aLifetime, float aSize, const Color& aColor) {
            std::vector<Vector3> points;
            std::vector<float> ages;
            for (const auto& p : aPoints) {
                points.push_back(system->ToWorld(p.position));
                ages.push_back(p.age);
            }
            // Trail points are taken at intervals, so the live position is added with age 0 to
            // join the ribbon to its particle. It is left out when it coincides with the newest
            // point, which would make a segment of no length.
            if (aHead && (points.empty() || Vector3::Distance(points.back(), *aHead) > 1e-6f)) {
                points.push_back(*aHead);
                ages.push_back(0);
            }
            if (points.size() < 2) return;
            const Color base = trails.InheritParticleColor ? aColor : Color(1, 1, 1, 1);
            const int start = static_cast<int>(aOut.positions.size());
            for (size_t i = 0; i < points.size(); ++i) {
                // The last point has no successor and reuses the direction of the segment before
                // it.
                const Vector3 along = i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
                Vector3 side = Vector3::Cross(along, viewForward);
                // A segment of no length, or one running along the view direction, gives a zero
                // cross product that cannot be normalized.
                if (Vector3::SqrMagnitude(side) < 1e-12f) side = viewRight;
                side = Vector3::Normalize(side);
                // 0 at the head, 1 at the tail. With a point lifetime of 2 s, a point aged 1 s
                // gets 0.5; widths of 1 at the head and 0 at the tail then make the ribbon half
                // the particle's size there.
                const float tail = aLifetime > 0 ? std::clamp(ages[i] / aLifetime, 0.0f, 1.0f) : 0.0f;
                const float width = aSize * (trails.WidthHead + (trails.WidthTail - trails.WidthHead) * tail);
                const Color color = Times(base, Lerp(trails.ColorHead, trails.ColorTail, tail));
                aOut.positions.push_back(points[i] + side * (width / 2));
                aOut.positions.push_back(points[i] - side * (width / 2));
                aOut.uv.push_back({tail, 1});
                aOut.uv.push_back({tail, 0});
                aOut.colors.push_back(color);
                aOut.colors.push_back(color);
            }
            // Neighbouring points share their vertex pairs: 4 points give 8 vertices and 3 quads
            // of two triangles each.
            for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i) {
                const int a = start + 2 * i;
                for (int k : {a, a + 2, a + 1, a + 1, a + 2, a + 3}) aOut.triangles.push_back(k);
            }
        };
        for (const auto& p : system->Particles()) {
            // The particle's own flag decides, not the Enabled setting of the trails.
            if (!p.trailed) continue;
            const Vector3 head = system->ToWorld(p.position);
            strip(p.trail, &head, std::max(0.0f, trails.Lifetime) * p.lifetime, system->SizeOf(p), system->ColorOf(p));
        }
        // An orphan has no particle left, so no head point is added, and its stored lifetime, size
        // and colour are used.
        for (const auto& orphan : system->Orphans())
            strip(orphan.points, nullptr, orphan.lifetime, orphan.size, orphan.color);
        return;
    }

    for (const auto& p : system->Particles()) {
        const Vector3 center = system->ToWorld(p.position);
        const float size = system->SizeOf(p);
        const Color color = system->ColorOf(p);
        float rect[4];
        system->SheetRect(p, rect);
        // The particle's axes: right, up and facing direction.
        Vector3 right = viewRight, up = viewUp, facing = viewForward;
        if (mAlignment == ParticleAlignment::World) {
            right = {1, 0, 0};
            up = {0, 1, 0};
            facing = {0, 0, 1};
        } else if (mAlignment == ParticleAlignment::Local) {
            right = own->Right();
            up = own->Up();
            facing = own->Forward();
        }
        // These two modes replace all three axes, so the alignment has no effect on them.
        if (mMode == ParticleRenderMode::HorizontalBillboard) {
            right = {1, 0, 0};
            up = {0, 0, 1};
            facing = {0, -1, 0};
        } else if (mMode == ParticleRenderMode::VerticalBillboard) {
            up = {0, 1, 0};
            Vector3 flat{viewForward.x, 0, viewForward.z};
            // A camera looking straight up or down leaves no horizontal direction to normalize;
            // world z stands in.
            facing = Vector3::SqrMagnitude(flat) > 1e-12f ? Vector3::Normalize(flat) : Vector3{0, 0, 1};
            right = Vector3::Cross(up, facing);
        }
        const float turn = -p.rotation * kDegToRad;  // positive angles turn clockwise as seen
        // Turns both axes in their own plane. At a rotation of 90 degrees the cosine is 0 and the
        // sine -1, so r becomes -up and u becomes right: a quarter turn clockwise.
        const Vector3 r = right * std::cos(turn) + up * std::sin(turn);
        const Vector3 u = up * std::cos(turn) - right * std::sin(turn);
        if (mMode != ParticleRenderMode::Mesh) {
            aOut.Quad(center, r * (size / 2), u * (size / 2), rect, color);
            continue;
        }
        if (!mParticleMesh) continue;
        const auto vertices = mParticleMesh->Vertices();
        const auto uv = mParticleMesh->Uv();
        const auto colors = mParticleMesh->Colors();
        const int base = static_cast<int>(aOut.positions.size());
        for (size_t i = 0; i < vertices.size(); ++i) {
            const Vector3& v = vertices[i];
            aOut.positions.push_back(center + (r * v.x + u * v.y + facing * v.z) * size);
            // Mesh uvs are scaled into the sheet frame: 0.5 in a frame that starts at 0.25 and is
            // 0.25 wide becomes 0.375. Vertices beyond the end of the uv list get (0, 0).
            aOut.uv.push_back(i < uv.size() ? Vector2{rect[0] + uv[i].x * rect[2], rect[1] + uv[i].y * rect[3]}
                                            : Vector2{0, 0});
            aOut.colors.push_back(i < colors.size() ? Times(color, colors[i]) : color);
        }
        // The mesh's indices count from its own first vertex, so each copy is shifted by the
        // vertices already present.
        if (mParticleMesh->SubMeshCount() > 0 && mParticleMesh->GetTopology(0) == MeshTopology::Triangles)
            for (int index : mParticleMesh->GetIndices(0)) aOut.triangles.push_back(base + index);
    }
}

void ParticleSystemRenderer::Write(Engine::Mesh& aMesh, const Camera& aCamera, Space aSpace, bool aParticles,
                                   bool aTrails) const {
    Geometry particles, trails;
    if (aParticles) Build(particles, aCamera, false);
    if (aTrails) Build(trails, aCamera, true);
    const Transform* own = GetTransform();
    const ParticleSystem* system = System();
    const bool local = system && system->Main().SimulationSpace == ParticleSimulationSpace::Local;
    const Vector3 origin = own ? own->Position() : Vector3{0, 0, 0};
    // Relative removes only the object's position, leaving its rotation and scale in the vertices.
    // Simulation goes back to local space only if the system simulates there; otherwise world
    // positions are already right.
    auto place = [&](const Vector3& aWorld) {
        if (!own) return aWorld;
        switch (aSpace) {
            case Space::Relative:
                return aWorld - origin;
            case Space::Simulation:
                return local ? own->InverseTransformPoint(aWorld) : aWorld;
            case Space::World:
                return aWorld;
        }
        return aWorld;
    };
    std::vector<Vector3> positions;
    std::vector<Vector2> uv = particles.uv;
    std::vector<Color> colors = particles.colors;
    for (const auto& p : particles.positions) positions.push_back(place(p));
    for (const auto& p : trails.positions) positions.push_back(place(p));
    uv.insert(uv.end(), trails.uv.begin(), trails.uv.end());
    colors.insert(colors.end(), trails.colors.begin(), trails.colors.end());
    const int shift = static_cast<int>(particles.positions.size());
    // Trail vertices follow the particle vertices in the joined list. After 10 quads, which take
    // 40 vertices, trail index 3 becomes 43; with trails alone the shift is 0.
    for (int& index : trails.triangles) index += shift;

    aMesh.Clear();
    aMesh.Vertices(positions);
    aMesh.Uv(uv);
    aMesh.Colors(colors);
    if (aParticles && aTrails) {
        // Both sub-meshes are set even when one is empty, so the trails stay at index 1 and keep
        // matching the second material.
        aMesh.SubMeshCount(2);
        aMesh.SetTriangles(particles.triangles, 0);
        aMesh.SetTriangles(trails.triangles, 1);
    } else {
        aMesh.SetTriangles(aParticles ? particles.triangles : trails.triangles, 0);
    }
}

void ParticleSystemRenderer::BakeMesh(Engine::Mesh& aMesh, const Camera& aCamera, bool aUseTransform) const {
    Write(aMesh, aCamera, aUseTransform ? Space::Relative : Space::Simulation, true, false);
}

void ParticleSystemRenderer::BakeTrailsMesh(Engine::Mesh& aMesh, const Camera& aCamera, bool aUseTransform) const {
    Write(aMesh, aCamera, aUseTransform ? Space::Relative : Space::Simulation, false, true);
}

void ParticleSystemRenderer::PrepareDraw(const Camera& aCamera) {
    Renderer::PrepareDraw(aCamera);
    Write(*mDrawn, aCamera, Space::World, true, true);
}

// The system is checked again because mDrawn keeps its vertices until the next Write, even if the
// component has gone since.
Engine::Mesh* ParticleSystemRenderer::DrawnMesh() const {
    return System() && mDrawn->VertexCount() > 0 ? mDrawn.get() : nullptr;
}

}  // namespace Engine
