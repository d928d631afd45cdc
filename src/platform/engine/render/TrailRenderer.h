#pragma once

#include <vector>

#include "base/Color.h"
#include "base/Vector2.h"
#include "base/Vector3.h"
#include "platform/engine/render/Renderer.h"

namespace Engine {

/// Draws a ribbon along the path its object took over the last Time seconds of game time, turned
/// to face each camera that draws it. Width and colour run from their start values at the newest
/// point to their end values at the oldest. Its material is "Sprites/Default" unless another is
/// given. Points are taken in the late frame step. Main thread only.
class TrailRenderer : public Renderer {
public:
    TrailRenderer();

    /// Seconds a point lives. Default 5.
    QV_PROPERTY float Time() const { return mTime; }
    QV_PROPERTY void Time(float aSeconds) { mTime = aSeconds; }
    /// World units. Defaults 1 and 1.
    QV_PROPERTY float StartWidth() const { return mStartWidth; }
    QV_PROPERTY void StartWidth(float aWidth) { mStartWidth = aWidth; }
    QV_PROPERTY float EndWidth() const { return mEndWidth; }
    QV_PROPERTY void EndWidth(float aWidth) { mEndWidth = aWidth; }
    /// Scales both widths. Default 1.
    QV_PROPERTY float WidthMultiplier() const { return mWidthMultiplier; }
    QV_PROPERTY void WidthMultiplier(float aValue) { mWidthMultiplier = aValue; }
    /// Defaults white.
    QV_PROPERTY Engine::Color StartColor() const { return mStartColor; }
    QV_PROPERTY void StartColor(const Engine::Color& aColor) { mStartColor = aColor; }
    QV_PROPERTY Engine::Color EndColor() const { return mEndColor; }
    QV_PROPERTY void EndColor(const Engine::Color& aColor) { mEndColor = aColor; }
    /// A new point is taken once the object is this far from the last one. Default 0.1.
    QV_PROPERTY float MinVertexDistance() const { return mMinDistance; }
    QV_PROPERTY void MinVertexDistance(float aDistance) { mMinDistance = aDistance; }
    /// While false, no points are added; the old ones still age. Default true.
    QV_PROPERTY bool Emitting() const { return mEmitting; }
    QV_PROPERTY void Emitting(bool aEmitting) { mEmitting = aEmitting; }
    /// Points on the path, the oldest first.
    QV_PROPERTY int PositionCount() const { return static_cast<int>(mPoints.size()); }
    /// (0, 0, 0) for an index outside the points.
    Vector3 GetPosition(int aIndex) const;
    void AddPosition(const Vector3& aPosition);
    /// Drops every point.
    void Clear() { mPoints.clear(); }

    QV_NO_SCRIPT Mesh* DrawnMesh() const override;
    QV_NO_SCRIPT void PrepareDraw(const Camera& aCamera) override;
    QV_NO_SCRIPT Engine::Bounds BoundsIn(const Matrix4x4& aDrawMatrix) const override;
    QV_NO_SCRIPT Matrix4x4 DrawMatrix() const override { return Matrix4x4::Identity(); }

protected:
    void OnDestroyed() override;
    void OnLateFrame() override;

private:
    struct Point {
        Vector3 position;
        double time;
    };

    void DropOld();

    float mTime = 5;
    float mStartWidth = 1;
    float mEndWidth = 1;
    float mWidthMultiplier = 1;
    Engine::Color mStartColor = Engine::Color::White();
    Engine::Color mEndColor = Engine::Color::White();
    float mMinDistance = 0.1f;
    bool mEmitting = true;
    std::vector<Point> mPoints;
    std::shared_ptr<Mesh> mRibbon;
    std::vector<Vector3> mVertices;
    std::vector<Engine::Color> mColors;
    std::vector<Vector2> mUv;
    std::vector<int> mIndices;
};

}  // namespace Engine
