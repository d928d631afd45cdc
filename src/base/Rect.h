#pragma once

#include <string>

#include "base/Markers.h"
#include "base/Vector2.h"

namespace Engine {

/// An axis-aligned rectangle: corner (x, y) and extent (width, height), copied by value. With y up, (x, y) is
/// the lower-left corner; a negative width or height puts the corner on the other side.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Rect() = default;
    Rect(float aX, float aY, float aWidth, float aHeight) : x(aX), y(aY), width(aWidth), height(aHeight) {}

    static Rect Zero() { return {}; }
    /// The rectangle from (aXMin, aYMin) to (aXMax, aYMax).
    static Rect MinMaxRect(float aXMin, float aYMin, float aXMax, float aYMax);

    /// Edges. Setting one edge keeps the opposite one where it was.
    QV_PROPERTY float xMin() const;
    QV_PROPERTY void xMin(float aValue);
    QV_PROPERTY float xMax() const;
    QV_PROPERTY void xMax(float aValue);
    QV_PROPERTY float yMin() const;
    QV_PROPERTY void yMin(float aValue);
    QV_PROPERTY float yMax() const;
    QV_PROPERTY void yMax(float aValue);
    /// The middle point; setting it moves the rectangle and keeps its size.
    QV_PROPERTY Vector2 center() const;
    QV_PROPERTY void center(const Vector2& aValue);
    /// (width, height).
    QV_PROPERTY Vector2 size() const;
    QV_PROPERTY void size(const Vector2& aValue);
    /// (x, y); setting it moves the rectangle and keeps its size.
    QV_PROPERTY Vector2 position() const;
    QV_PROPERTY void position(const Vector2& aValue);
    /// (xMin, yMin) and (xMax, yMax).
    QV_PROPERTY Vector2 min() const;
    QV_PROPERTY Vector2 max() const;

    void Set(float aX, float aY, float aWidth, float aHeight);
    /// True when xMin <= point.x < xMax and yMin <= point.y < yMax (so the max edges are outside).
    bool Contains(const Vector2& aPoint) const;
    /// True when the two rectangles share some area; touching edges do not count.
    bool Overlaps(const Rect& aOther) const;

    /// "(x:0.00, y:0.00, width:0.00, height:0.00)".
    std::string ToString() const;
    /// The same with each value under a number format such as "F1"; empty means "F2".
    std::string ToString(const std::string& aFormat) const;
};

/// Exact comparison of the four fields.
bool operator==(const Rect& a, const Rect& b);

}  // namespace Engine
