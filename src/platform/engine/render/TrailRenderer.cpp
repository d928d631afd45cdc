/*
 * Records where an object has been and turns those points into a camera-facing strip of triangles.
 * OnLateFrame drops expired points and adds new ones; PrepareDraw rebuilds mRibbon from them for
 * the given camera, and DrawnMesh offers it once there are two points. Points are in world space,
 * so the draw matrix is the identity.
 */
#include "platform/engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/Time.h"

namespace Engine {

TrailRenderer::TrailRenderer() : mRibbon(std::make_shared<Mesh>("trail")) {
    SharedMaterial(std::make_shared<Material>(Shader::Find("Sprites/Default")));
}

Vector3 TrailRenderer::GetPosition(int aIndex) const {
    return aIndex >= 0 && aIndex < PositionCount() ? mPoints[aIndex].position : Vector3(0, 0, 0);
}

void TrailRenderer::AddPosition(const Vector3& aPosition) { mPoints.push_back({aPosition, Engine::Time::GameTime()}); }

void TrailRenderer::DropOld() {
    const double oldest = Engine::Time::GameTime() - mTime;
    // Relies on points being stored oldest first. At game time 12 with a life of 5, points stamped
    // before 7 go; if none is young enough, all are erased.
    auto firstKept = std::find_if(mPoints.begin(), mPoints.end(), [&](const Point& p) { return p.time >= oldest; });
    mPoints.erase(mPoints.begin(), firstKept);
}

void TrailRenderer::OnLateFrame() {
    // Comes before the emitting test so that a trail that has stopped emitting still fades out.
    DropOld();
    const Transform* transform = GetTransform();
    if (!mEmitting || !transform) return;
    const Vector3 here = transform->Position();
    if (mPoints.empty() || Vector3::Distance(mPoints.back().position, here) >= mMinDistance)
        AddPosition(here);
    else
        mPoints.back().time = Engine::Time::GameTime();  // the head follows the object
}

Mesh* TrailRenderer::DrawnMesh() const { return mPoints.size() >= 2 ? mRibbon.get() : nullptr; }

// The points are in world space already.
Bounds TrailRenderer::BoundsIn(const Matrix4x4&) const {
    if (mPoints.empty()) return {};
    Vector3 lo = mPoints[0].position, hi = lo;
    for (const auto& p : mPoints) {
        lo = Vector3(std::min(lo.x, p.position.x), std::min(lo.y, p.position.y), std::min(lo.z, p.position.z));
        hi = Vector3(std::max(hi.x, p.position.x), std::max(hi.y, p.position.y), std::max(hi.z, p.position.z));
    }
    // The ribbon reaches half its width to either side of the points. The multiplier may be
    // negative, hence abs.
    const float pad = std::max(mStartWidth, mEndWidth) * std::abs(mWidthMultiplier) / 2;
    return Engine::Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f + Vector3(pad, pad, pad)};
}

void TrailRenderer::PrepareDraw(const Camera& aCamera) {
    const size_t n = mPoints.size();
    // Two points are the least that make a segment, and n - 1 divides below.
    if (n < 2) return;
    const Vector3 eye = aCamera.CameraToWorldMatrix().position();
    mVertices.resize(n * 2);
    mColors.resize(n * 2);
    mUv.resize(n * 2);
    mIndices.clear();
    for (size_t i = 0; i < n; ++i) {
        // 0 at the newest point, 1 at the oldest.
        const float age = 1.0f - static_cast<float>(i) / static_cast<float>(n - 1);
        const Vector3 p = mPoints[i].position;
        // The newest point has no successor, so it reuses the direction of the segment before it.
        const Vector3 along = i + 1 < n ? mPoints[i + 1].position - p : p - mPoints[i - 1].position;
        // The cross product is at right angles to both the path and the view line, which turns the
        // flat side to the camera.
        Vector3 side = Vector3::Cross(along, eye - p);
        const float length = side.magnitude();
        // The product vanishes when points coincide or the path runs straight at the eye; a fixed
        // direction avoids dividing by zero.
        side = length > 1e-6f ? side * (1.0f / length) : Vector3(0, 1, 0);
        // With widths 1 to 0 and five points, the second oldest has age 0.75, so its half width is
        // 0.125.
        const float half = (mStartWidth + (mEndWidth - mStartWidth) * age) * mWidthMultiplier / 2;
        const Color c = Color::Lerp(mStartColor, mEndColor, age);
        mVertices[i * 2] = p - side * half;
        mVertices[i * 2 + 1] = p + side * half;
        mColors[i * 2] = mColors[i * 2 + 1] = c;
        mUv[i * 2] = Vector2(age, 0);
        mUv[i * 2 + 1] = Vector2(age, 1);
        if (i + 1 < n) {
            const int a = static_cast<int>(i * 2);
            // Two triangles join this pair of vertices to the next: 0, 1, 3 and 0, 3, 2 for the
            // first segment. The last point starts none.
            mIndices.insert(mIndices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    mRibbon->Clear();
    mRibbon->Vertices(mVertices);
    mRibbon->Colors(mColors);
    mRibbon->Uv(mUv);
    mRibbon->Triangles(mIndices);
}

// The geometry it made is its own: its GPU buffers go with it.
void TrailRenderer::OnDestroyed() {
    if (mRibbon) mRibbon->Destroy();
}

}  // namespace Engine
