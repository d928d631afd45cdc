/*
 * Turns a corner list into the convex pieces that a collider hands on as its shape. BuildPieces
 * shifts the corners by the offset, puts them in counter-clockwise order, then passes on one small
 * convex outline whole or has Triangulate cut it up. The helpers read a left turn as positive, so
 * they give right answers only after the winding is settled.
 */
#include "platform/engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Twice the signed area of triangle a, b, c: positive when c lies left of the line from a to b.
// For (0,0), (1,0), (0,1) it gives 1.
float Cross(const Vector2& a, const Vector2& b, const Vector2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Expects counter-clockwise corners. Three corners in a straight line give 0 and pass; one right
// turn fails the outline.
bool IsConvex(const std::vector<Vector2>& aPoints) {
    const size_t n = aPoints.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(aPoints[i], aPoints[(i + 1) % n], aPoints[(i + 2) % n]) < 0) return false;
    return true;
}

// The border counts as inside.
bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

/// Cuts a counter-clockwise simple polygon into triangles by clipping ears.
void Triangulate(std::vector<Vector2> aPoints, std::vector<Collider2D::Piece>& aPieces) {
    while (aPoints.size() > 3) {
        const size_t n = aPoints.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const Vector2& a = aPoints[(i + n - 1) % n];
            const Vector2& b = aPoints[i];
            const Vector2& c = aPoints[(i + 1) % n];
            // A right turn or a straight corner cannot be an ear.
            if (Cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                // Another corner in this triangle means the cut could cover ground outside the
                // polygon.
                if (InTriangle(aPoints[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            Collider2D::Piece piece;
            piece.points = {a, b, c};
            aPieces.push_back(std::move(piece));
            // The references a, b and c point into this vector, so the piece must have copied them
            // before the erase.
            aPoints.erase(aPoints.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // Triangles cut so far stay in aPieces.
        if (!clipped) return;  // crossing edges: what is left has no ear
    }
    if (aPoints.size() == 3 && Cross(aPoints[0], aPoints[1], aPoints[2]) > 0) {
        Collider2D::Piece piece;
        piece.points = std::move(aPoints);
        aPieces.push_back(std::move(piece));
    }
}

}  // namespace

void PolygonCollider2D::Points(const std::vector<Vector2>& aPoints) {
    mPoints = aPoints;
    MarkChanged();
}

void PolygonCollider2D::BuildPieces(std::vector<Piece>& aPieces) const {
    if (mPoints.size() < 3) return;
    std::vector<Vector2> points;
    points.reserve(mPoints.size());
    for (const auto& p : mPoints) points.push_back({p.x + Offset().x, p.y + Offset().y});
    // Sums twice the signed area; the default square gives 2, or -2 with its corners reversed.
    // Only zero and the sign matter here.
    float area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector2& a = points[i];
        const Vector2& b = points[(i + 1) % points.size()];
        area += a.x * b.y - a.y * b.x;
    }
    if (area == 0) return;
    if (area < 0) std::reverse(points.begin(), points.end());
    // A convex outline of nine corners still goes to Triangulate.
    if (points.size() <= 8 && IsConvex(points)) {
        Piece piece;
        piece.points = std::move(points);
        aPieces.push_back(std::move(piece));
        return;
    }
    Triangulate(std::move(points), aPieces);
}

}  // namespace Engine
