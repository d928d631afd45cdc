#pragma once

#include <string>

#include "base/Markers.h"
#include "base/Quaternion.h"
#include "base/Vector3.h"
#include "base/Vector4.h"

namespace Engine {

/// A 4x4 transform, copied by value. Fields are named m<row><column> and stored column by column; a matrix
/// applies to column vectors (M * v), so in TRS(t, r, s) * p the scale acts first and the translation last.
///
/// Projection makers take a left-handed view (+x right, +y up, looking along +z) to clip space whose
/// normalised depth runs from -1 at the near plane to +1 at the far plane, as OpenGL ES expects.
struct Matrix4x4 {
    float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
    float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
    float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
    float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

    static Matrix4x4 Identity();
    static Matrix4x4 Zero();
    /// Translation, then rotation, then scale as seen by a point: t + r * (s ⊙ p).
    static Matrix4x4 TRS(const Vector3& aTranslation, const Quaternion& aRotation, const Vector3& aScale);
    static Matrix4x4 Translate(const Vector3& aTranslation);
    static Matrix4x4 Rotate(const Quaternion& aRotation);
    static Matrix4x4 Scale(const Vector3& aScale);
    /// Perspective projection. aFovY is the full vertical field of view in degrees, aAspect is width / height;
    /// preconditions: 0 < aNear < aFar, aAspect > 0. A view point at z = aNear lands at depth -1, at aFar at +1.
    static Matrix4x4 Perspective(float aFovY, float aAspect, float aNear, float aFar);
    /// Orthographic projection of the view box [aLeft, aRight] x [aBottom, aTop] x [aNear, aFar] to the clip
    /// cube; z = aNear lands at depth -1 and aFar at +1. Preconditions: the three extents are not empty.
    static Matrix4x4 Ortho(float aLeft, float aRight, float aBottom, float aTop, float aNear, float aFar);
    /// The world-to-view matrix of a camera at aEye looking at aTarget with aUp as its up direction.
    static Matrix4x4 LookAtView(const Vector3& aEye, const Vector3& aTarget, const Vector3& aUp);
    /// a * b: b is applied first.
    static Matrix4x4 Multiply(const Matrix4x4& a, const Matrix4x4& b);
    /// The inverse; all zeros when a is singular.
    static Matrix4x4 Inverse(const Matrix4x4& a);
    static Matrix4x4 Transpose(const Matrix4x4& a);
    static float Determinant(const Matrix4x4& a);

    QV_PROPERTY Matrix4x4 inverse() const;
    QV_PROPERTY Matrix4x4 transpose() const;
    QV_PROPERTY float determinant() const;
    QV_PROPERTY bool isIdentity() const;
    /// The translation part (column 3).
    QV_PROPERTY Vector3 position() const;
    /// The rotation part of a matrix made by TRS with positive scale.
    QV_PROPERTY Quaternion rotation() const;
    /// The lengths of the first three columns: the scale of a TRS matrix with positive scale.
    QV_PROPERTY Vector3 lossyScale() const;

    /// The element at aRow, aColumn, both 0 to 3; throws Error otherwise.
    float Get(int aRow, int aColumn) const;
    void Set(int aRow, int aColumn, float aValue);
    /// Column or row 0 to 3; throws Error otherwise.
    Vector4 GetColumn(int aIndex) const;
    Vector4 GetRow(int aIndex) const;
    void SetColumn(int aIndex, const Vector4& aColumn);
    void SetRow(int aIndex, const Vector4& aRow);

    /// The point transformed with the projective divide by w (for projection matrices).
    Vector3 MultiplyPoint(const Vector3& aPoint) const;
    /// The point transformed by the upper 3x4 part only (fast; for affine matrices).
    Vector3 MultiplyPoint3x4(const Vector3& aPoint) const;
    /// The direction transformed by the upper-left 3x3 part (no translation).
    Vector3 MultiplyVector(const Vector3& aDirection) const;
    Vector4 Transform(const Vector4& aVector) const;

    /// True when all elements are equal, with no tolerance.
    bool Equals(const Matrix4x4& aOther) const;

    /// Four lines, one per row, elements separated by tabs, with five decimals.
    std::string ToString() const;
    /// The same with each element under a number format such as "F2"; empty means "F5".
    std::string ToString(const std::string& aFormat) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& aVector);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace Engine
