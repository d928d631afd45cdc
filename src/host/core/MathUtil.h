#pragma once

#include <vector>

#include "base/Vector2.h"
#include "base/Vector3.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Framework {

/// Geometry on the ground plane (the world's X/Z plane, y up) and in 2D.
///
/// Angles are in degrees unless a function says radians. No state; any thread, except the functions
/// that take a transform, which are for the main thread like the scene graph itself.
class MathUtil {
public:
    MathUtil() = delete;

    /// π/180 as a 32-bit float.
    static float piDivide180;

    /// True when the local Euler angle of `t` about y is not greater than 0.
    static bool IsFacingRight(Engine::Transform& t);
    /// Sets the local Euler angles of `t` to (0, 0, 0).
    static void FacingRight(Engine::Transform& t);
    /// Sets the local Euler angles of `t` to (0, 180, 0).
    static void FacingLeft(Engine::Transform& t);

    /// (a.x, a.z).
    static Engine::Vector2 GetVector2XZ(const Engine::Vector3& a);
    /// The distance of the two points projected on the ground plane.
    static float GetDistanceXZ(const Engine::Vector3& a, const Engine::Vector3& b);
    /// The same for the world positions of two transforms.
    static float GetDistanceXZ(Engine::Transform& a, Engine::Transform& b);
    /// (b.x - a.x, b.z - a.z), not normalised.
    static Engine::Vector2 GetDirectionXZ(const Engine::Vector3& a, const Engine::Vector3& b);
    static Engine::Vector2 GetDirectionXZ(Engine::Transform& a, Engine::Transform& b);

    /// An approximation of 1/√x (within about 0.2 %): one Newton step from a bit-level guess.
    static float InverseSqrtFast(float x);
    /// The 4 bytes of `x` in reversed order, read as a 32-bit integer.
    static int ChangingEndianness(float x);

    /// Zero on the line through (x1, y1) and (x2, y2); its sign tells the side of (x, y).
    static float EvaluatePointToLine(float x, float y, float x1, float y1, float x2, float y2);
    /// Whether (x, y) lies in the triangle; points on an edge count as inside, points on the line of
    /// an edge beyond the triangle do not.
    static bool IsPointInTriangle(float x, float y, float x1, float y1, float x2, float y2, float x3, float y3);
    /// Whether the circle of centre (x, y) and radius `r` meets the segment (x1, y1)-(x2, y2).
    static bool IsCircleIntersectLineSeg(float x, float y, float r, float x1, float y1, float x2, float y2);
    /// Whether the circle meets the fan with apex (x1, y1), axis towards (x2, y2), radius the axis
    /// length and opening angle `theta` in radians. Coarse at the arc: a centre between the two
    /// edges and within axis length + r of the apex counts as meeting it.
    static bool IsCircleIntersectFan(float x, float y, float r, float x1, float y1, float x2, float y2, float theta);
    /// Even-odd test of `point` against `polygon` on the X/Z plane; y is ignored.
    static bool PolygonContainsPointXZ(const std::vector<Engine::Vector3>& polygon, const Engine::Vector3& point);
    /// The angle from `from` to `to`, growing clockwise, from 0 to 360; 0 for equal vectors and 180
    /// for opposite ones. Parallel vectors of different length, and a zero vector, give 360.
    static float VectorAngle(const Engine::Vector2& from, const Engine::Vector2& to);

private:
    static int FloatToIntBits(float x);
    static float IntBitsToFloat(int i);
};

}  // namespace Quorvalin::Framework
