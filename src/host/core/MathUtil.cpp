/*
 * Computes facings, ground-plane distances, hit tests and angles from plain floats. The transform
 * overloads fetch world positions and hand them to the point versions. EvaluatePointToLine
 * supplies the side-of-line signs for the triangle and fan tests, and the fan test falls back on
 * the segment test for circles that overlap an edge from outside.
 */
#include "host/core/MathUtil.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Framework {

using Engine::Vector2;
using Engine::Vector3;

float MathUtil::piDivide180 = std::bit_cast<float>(uint32_t{0x3C8EFA35});

// Matches the two setters below: 0 reads as right and 180 as left. Any positive angle, even 1,
// counts as left.
bool MathUtil::IsFacingRight(Engine::Transform& t) { return t.LocalEulerAngles().y <= 0; }

void MathUtil::FacingRight(Engine::Transform& t) { t.LocalEulerAngles(Vector3(0, 0, 0)); }

void MathUtil::FacingLeft(Engine::Transform& t) { t.LocalEulerAngles(Vector3(0, 180, 0)); }

Vector2 MathUtil::GetVector2XZ(const Vector3& a) { return {a.x, a.z}; }

float MathUtil::GetDistanceXZ(const Vector3& a, const Vector3& b) {
    float dx = a.x - b.x;
    float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float MathUtil::GetDistanceXZ(Engine::Transform& a, Engine::Transform& b) {
    return GetDistanceXZ(a.Position(), b.Position());
}

Vector2 MathUtil::GetDirectionXZ(const Vector3& a, const Vector3& b) { return {b.x - a.x, b.z - a.z}; }

Vector2 MathUtil::GetDirectionXZ(Engine::Transform& a, Engine::Transform& b) {
    return GetDirectionXZ(a.Position(), b.Position());
}

int MathUtil::FloatToIntBits(float x) { return std::bit_cast<int32_t>(x); }

float MathUtil::IntBitsToFloat(int i) { return std::bit_cast<float>(static_cast<int32_t>(i)); }

float MathUtil::InverseSqrtFast(float x) {
    int i = FloatToIntBits(x);
    // Shifting the bits halves the exponent and the subtraction negates it, which gives the first
    // guess. For x = 4 the guess is about 0.4831 and the step below brings it to 0.4992, against
    // an exact 0.5. The input must be positive; 0 yields about 2e19, not infinity.
    i = 0x5F375A86 - (i >> 1);
    float y = IntBitsToFloat(i);
    return y * (1.5f - x * 0.5f * y * y);
}

int MathUtil::ChangingEndianness(float x) {
    // 1.0f has the bits 0x3F800000, which come out as 0x0000803F, or 32831.
    return static_cast<int32_t>(__builtin_bswap32(std::bit_cast<uint32_t>(x)));
}

float MathUtil::EvaluatePointToLine(float x, float y, float x1, float y1, float x2, float y2) {
    // A cross product, so its size is the distance from the line times the length between the two
    // points. With y up, the left side is negative: for (0, 0) to (1, 0), the point (0, 1) gives
    // -1.
    return y1 * x2 - x1 * y2 + (x1 - x2) * y + (y2 - y1) * x;
}

bool MathUtil::IsPointInTriangle(float x, float y, float x1, float y1, float x2, float y2, float x3, float y3) {
    float e1 = EvaluatePointToLine(x, y, x1, y1, x2, y2);
    float e2 = EvaluatePointToLine(x, y, x2, y2, x3, y3);
    float e3 = EvaluatePointToLine(x, y, x3, y3, x1, y1);
    // Inside or on an edge: no two of the three sides disagree. A zero only means "on that line",
    // so it must not excuse the other two from agreeing.
    bool negative = e1 < 0 || e2 < 0 || e3 < 0;
    bool positive = e1 > 0 || e2 > 0 || e3 > 0;
    // For the corners (0, 0), (4, 0), (0, 4) and the point (5, 0) the sides are 0, 4 and -20, so
    // the point is outside although it lies on the first edge's line. Comparing signs with each
    // other accepts corners in either winding.
    if (negative && positive) return false;
    if (negative || positive) return true;
    // All three zero: the corners lie on one line with the point; inside means within their span.
    return x >= std::min({x1, x2, x3}) && x <= std::max({x1, x2, x3}) && y >= std::min({y1, y2, y3}) &&
           y <= std::max({y1, y2, y3});
}

bool MathUtil::IsCircleIntersectLineSeg(float x, float y, float r, float x1, float y1, float x2, float y2) {
    float dx = x2 - x1;
    float dy = y2 - y1;
    float length = std::sqrt(dx * dx + dy * dy);
    float qx = x1;
    float qy = y1;
    // A segment of zero length keeps its start as the nearest point, which avoids dividing by
    // zero.
    if (length > 0) {
        float ux = dx / length;
        float uy = dy / length;
        // Distance along the segment to the foot of the perpendicular, clamped to the ends below.
        // For the centre (5, 3) and the segment (0, 0)-(4, 0) it is 5, so the end (4, 0) is
        // nearest; the squared distance 10 misses a radius of 3.
        float c = (x - x1) * ux + (y - y1) * uy;
        if (c >= length) {
            qx = x2;
            qy = y2;
        } else if (c > 0) {
            qx = x1 + ux * c;
            qy = y1 + uy * c;
        }
    }
    float ex = x - qx;
    float ey = y - qy;
    return ex * ex + ey * ey <= r * r;
}

bool MathUtil::IsCircleIntersectFan(float x, float y, float r, float x1, float y1, float x2, float y2, float theta) {
    float dx = x2 - x1;
    float dy = y2 - y1;
    float length = std::sqrt(dx * dx + dy * dy);
    float cx = x - x1;
    float cy = y - y1;
    if (cx * cx + cy * cy > (length + r) * (length + r)) return false;
    float s = std::sin(theta / 2);
    float k = std::cos(theta / 2);
    // The axis turned by half the angle to either side: a is the counter-clockwise edge end, b the
    // clockwise one.
    float ax = x1 + dx * k - dy * s;
    float ay = y1 + dx * s + dy * k;
    float bx = x1 + dx * k + dy * s;
    float by = y1 + dy * k - dx * s;
    // The second call runs from b back to the apex, so that a centre between the edges is
    // non-negative in both. A centre outside them can still reach an edge, which the next line
    // tests.
    if (EvaluatePointToLine(x, y, x1, y1, ax, ay) >= 0 && EvaluatePointToLine(x, y, bx, by, x1, y1) >= 0) return true;
    return IsCircleIntersectLineSeg(x, y, r, x1, y1, ax, ay) || IsCircleIntersectLineSeg(x, y, r, x1, y1, bx, by);
}

bool MathUtil::PolygonContainsPointXZ(const std::vector<Vector3>& polygon, const Vector3& point) {
    bool inside = false;
    size_t count = polygon.size();
    // j trails i and starts at the last corner, so the closing edge is included without repeating
    // the first point. An empty polygon never enters the loop.
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const Vector3& a = polygon[i];
        const Vector3& b = polygon[j];
        // One end is exclusive and the other inclusive, so a corner shared by two edges is not
        // counted twice. Edges with equal z never span, which keeps the division below away from
        // zero.
        bool spans = (point.z > a.z && point.z <= b.z) || (point.z > b.z && point.z <= a.z);
        if (spans && point.x > a.x + (point.z - a.z) / (b.z - a.z) * (b.x - a.x)) inside = !inside;
    }
    return inside;
}

float MathUtil::VectorAngle(const Vector2& from, const Vector2& to) {
    constexpr float kEpsilon = 1e-10f;
    float mx = from.x - to.x;
    float my = from.y - to.y;
    if (mx * mx + my * my < kEpsilon) return 0;
    float px = from.x + to.x;
    float py = from.y + to.y;
    if (px * px + py * py < kEpsilon) return 180;
    float m = std::sqrt((from.x * from.x + from.y * from.y) * (to.x * to.x + to.y * to.y));
    float b = 0;
    // Rounding can push the cosine just past 1, where acos would return NaN; hence the clamp.
    if (m >= 1e-15f) b = std::acos(std::clamp((from.x * to.x + from.y * to.y) / m, -1.0f, 1.0f)) * 57.29578f;
    float cross = from.x * to.y - from.y * to.x;
    // acos yields 0 to 180 and the cross product picks the direction: (0, 1) to (1, 0) has cross
    // -1 and gives 90, the reverse has cross 1 and gives 270.
    return cross < 0 ? b : 360 - b;
}

}  // namespace Quorvalin::Framework
