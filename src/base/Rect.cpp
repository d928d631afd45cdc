/*
 * Keeps a corner and a signed extent, and works out the ordered edges from them whenever they are
 * asked for. The hit tests and the min and max corners use those edge getters, so they need no
 * special case for a negative width or height.
 */
#include "base/Rect.h"

#include <algorithm>

#include "base/Format.h"

namespace Engine {

Rect Rect::MinMaxRect(float aXMin, float aYMin, float aXMax, float aYMax) {
    return {aXMin, aYMin, aXMax - aXMin, aYMax - aYMin};
}

// With x = 5 and width = -3 the ends are 5 and 2, so xMin is 2 and xMax is 5.
float Rect::xMin() const { return std::min(x, x + width); }
float Rect::xMax() const { return std::max(x, x + width); }
float Rect::yMin() const { return std::min(y, y + height); }
float Rect::yMax() const { return std::max(y, y + height); }

void Rect::xMin(float aValue) {
    // The right edge must be read before x changes, because it is derived from x. With x = 2 and
    // width = 4, setting 3 gives right = 6 and width = 3.
    float right = xMax();
    x = aValue;
    width = right - aValue;
}

void Rect::xMax(float aValue) { width = aValue - x; }

void Rect::yMin(float aValue) {
    float top = yMax();
    y = aValue;
    height = top - aValue;
}

void Rect::yMax(float aValue) { height = aValue - y; }

Vector2 Rect::center() const { return {x + width / 2, y + height / 2}; }

void Rect::center(const Vector2& aValue) {
    x = aValue.x - width / 2;
    y = aValue.y - height / 2;
}

Vector2 Rect::size() const { return {width, height}; }

void Rect::size(const Vector2& aValue) {
    width = aValue.x;
    height = aValue.y;
}

Vector2 Rect::position() const { return {x, y}; }

void Rect::position(const Vector2& aValue) {
    x = aValue.x;
    y = aValue.y;
}

Vector2 Rect::min() const { return {xMin(), yMin()}; }
Vector2 Rect::max() const { return {xMax(), yMax()}; }

void Rect::Set(float aX, float aY, float aWidth, float aHeight) {
    x = aX;
    y = aY;
    width = aWidth;
    height = aHeight;
}

bool Rect::Contains(const Vector2& aPoint) const {
    // A rectangle of zero width or height contains no point, and of two tiles that share an edge
    // only one claims a point on it.
    return aPoint.x >= xMin() && aPoint.x < xMax() && aPoint.y >= yMin() && aPoint.y < yMax();
}

bool Rect::Overlaps(const Rect& aOther) const {
    return aOther.xMax() > xMin() && aOther.xMin() < xMax() && aOther.yMax() > yMin() && aOther.yMin() < yMax();
}

std::string Rect::ToString() const { return ToString(std::string()); }

std::string Rect::ToString(const std::string& aFormat) const {
    std::string format = aFormat.empty() ? "F2" : aFormat;
    // The number format is spliced into the pattern first, so "F1" gives "(x:{0:F1}, y:{1:F1},
    // ..." before the values go in.
    return Format("(x:{0:" + format + "}, y:{1:" + format + "}, width:{2:" + format + "}, height:{3:" + format + "})",
                  x, y, width, height);
}

bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace Engine
