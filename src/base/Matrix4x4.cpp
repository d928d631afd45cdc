/*
 * Does most matrix work by copying the sixteen floats into a glm matrix, computing there and
 * copying the result back. In a name such as m03 the row comes first and the column second, while
 * glm indexes the column first, so the accessors swap the two. Vectors are columns: the right-hand
 * factor of a product acts first, and translation sits in m03, m13 and m23. Projections and views
 * are left-handed, with depth running from -1 to 1 after projection. Members and operators mostly
 * forward to the static functions.
 */
#include "base/Matrix4x4.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "base/Error.h"
#include "base/Format.h"
#include "base/MathDetail.h"

namespace Engine {
namespace {

// Both store the sixteen floats column by column; glm's scalar constructor takes them in that order.
glm::mat4 ToGlm(const Matrix4x4& m) {
    return glm::mat4(m.m00, m.m10, m.m20, m.m30, m.m01, m.m11, m.m21, m.m31, m.m02, m.m12, m.m22, m.m32, m.m03, m.m13,
                     m.m23, m.m33);
}

// Fills the result column by column, the same order that ToGlm reads; changing one without the
// other would transpose matrices.
Matrix4x4 FromGlm(const glm::mat4& m) {
    return {m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3],
            m[2][0], m[2][1], m[2][2], m[2][3], m[3][0], m[3][1], m[3][2], m[3][3]};
}

glm::vec3 ToGlm(const Vector3& v) { return {v.x, v.y, v.z}; }

// Runs before glm is indexed, since glm's own operator does not throw for a bad index. Row 4 gives
// "Matrix4x4: row 4 is outside 0 to 3".
void CheckIndex(int aIndex, const char* aWhat) {
    if (aIndex < 0 || aIndex > 3) {
        throw Error(std::string("Matrix4x4: ") + aWhat + " " + std::to_string(aIndex) + " is outside 0 to 3");
    }
}

}  // namespace

Matrix4x4 Matrix4x4::Identity() { return FromGlm(glm::mat4(1.0f)); }
Matrix4x4 Matrix4x4::Zero() { return {}; }

// Read from the right: scale, then rotate, then translate. With scale 2, no rotation and
// translation (5, 0, 0), the point (1, 0, 0) goes to 2 and then 7 on x; another order would scale
// the translation too.
Matrix4x4 Matrix4x4::TRS(const Vector3& aTranslation, const Quaternion& aRotation, const Vector3& aScale) {
    return Translate(aTranslation) * Rotate(aRotation) * Scale(aScale);
}

Matrix4x4 Matrix4x4::Translate(const Vector3& aTranslation) {
    return FromGlm(glm::translate(glm::mat4(1.0f), ToGlm(aTranslation)));
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& aRotation) {
    // mat4_cast expects a unit quaternion; any other length would mix scale into the matrix. Note
    // that glm's constructor takes w first.
    Quaternion q = aRotation.normalized();
    return FromGlm(glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)));
}

Matrix4x4 Matrix4x4::Scale(const Vector3& aScale) { return FromGlm(glm::scale(glm::mat4(1.0f), ToGlm(aScale))); }

// The field of view is the full vertical angle in degrees, and the aspect is width over height.
// The near plane maps to depth -1 and the far plane to 1, so near must be above zero and differ
// from far.
Matrix4x4 Matrix4x4::Perspective(float aFovY, float aAspect, float aNear, float aFar) {
    return FromGlm(glm::perspectiveLH_NO(aFovY * MathDetail::kDegToRad, aAspect, aNear, aFar));
}

// Uses the same depth range as Perspective but no perspective division: w stays 1.
Matrix4x4 Matrix4x4::Ortho(float aLeft, float aRight, float aBottom, float aTop, float aNear, float aFar) {
    return FromGlm(glm::orthoLH_NO(aLeft, aRight, aBottom, aTop, aNear, aFar));
}

// Moves the eye to the origin with the target along +Z. The eye and target must differ and the up
// vector must not be parallel to the line between them, or the axes cannot be built.
Matrix4x4 Matrix4x4::LookAtView(const Vector3& aEye, const Vector3& aTarget, const Vector3& aUp) {
    return FromGlm(glm::lookAtLH(ToGlm(aEye), ToGlm(aTarget), ToGlm(aUp)));
}

Matrix4x4 Matrix4x4::Multiply(const Matrix4x4& a, const Matrix4x4& b) { return FromGlm(ToGlm(a) * ToGlm(b)); }

Matrix4x4 Matrix4x4::Inverse(const Matrix4x4& a) {
    glm::mat4 m = ToGlm(a);
    // A singular matrix has no inverse and gives the zero matrix. The test is exact, so a nearly
    // singular one is still inverted, with very large elements.
    if (glm::determinant(m) == 0) return Zero();
    return FromGlm(glm::inverse(m));
}

Matrix4x4 Matrix4x4::Transpose(const Matrix4x4& a) { return FromGlm(glm::transpose(ToGlm(a))); }
float Matrix4x4::Determinant(const Matrix4x4& a) { return glm::determinant(ToGlm(a)); }

Matrix4x4 Matrix4x4::inverse() const { return Inverse(*this); }
Matrix4x4 Matrix4x4::transpose() const { return Transpose(*this); }
float Matrix4x4::determinant() const { return Determinant(*this); }
bool Matrix4x4::isIdentity() const { return Equals(Identity()); }
Vector3 Matrix4x4::position() const { return {m03, m13, m23}; }

// Divides each basis column by its length to take the scale out, leaving only directions for the
// quaternion. An axis scaled to zero has lost its direction, hence the identity.
Quaternion Matrix4x4::rotation() const {
    Vector3 scale = lossyScale();
    if (scale.x == 0 || scale.y == 0 || scale.z == 0) return Quaternion::Identity();
    glm::mat3 basis(glm::vec3(m00, m10, m20) / scale.x, glm::vec3(m01, m11, m21) / scale.y,
                    glm::vec3(m02, m12, m22) / scale.z);
    glm::quat q = glm::quat_cast(basis);
    // Normalising removes the rounding error left by the divisions and the conversion.
    return Quaternion(q.x, q.y, q.z, q.w).normalized();
}

// The lengths of the three basis columns. A length has no sign, so Scale((-2, 1, 1)) reports (2,
// 1, 1).
Vector3 Matrix4x4::lossyScale() const {
    return {Vector3(m00, m10, m20).magnitude(), Vector3(m01, m11, m21).magnitude(), Vector3(m02, m12, m22).magnitude()};
}

float Matrix4x4::Get(int aRow, int aColumn) const {
    CheckIndex(aRow, "row");
    CheckIndex(aColumn, "column");
    return ToGlm(*this)[aColumn][aRow];
}

void Matrix4x4::Set(int aRow, int aColumn, float aValue) {
    CheckIndex(aRow, "row");
    CheckIndex(aColumn, "column");
    // The elements are separate named fields, so an indexed write goes to a glm copy that then
    // replaces the whole matrix.
    glm::mat4 m = ToGlm(*this);
    m[aColumn][aRow] = aValue;
    *this = FromGlm(m);
}

Vector4 Matrix4x4::GetColumn(int aIndex) const {
    CheckIndex(aIndex, "column");
    glm::vec4 c = ToGlm(*this)[aIndex];
    return {c.x, c.y, c.z, c.w};
}

Vector4 Matrix4x4::GetRow(int aIndex) const {
    CheckIndex(aIndex, "row");
    glm::mat4 m = ToGlm(*this);
    // A row is spread over glm's four columns, one element from each.
    return {m[0][aIndex], m[1][aIndex], m[2][aIndex], m[3][aIndex]};
}

void Matrix4x4::SetColumn(int aIndex, const Vector4& aColumn) {
    CheckIndex(aIndex, "column");
    glm::mat4 m = ToGlm(*this);
    m[aIndex] = glm::vec4(aColumn.x, aColumn.y, aColumn.z, aColumn.w);
    *this = FromGlm(m);
}

void Matrix4x4::SetRow(int aIndex, const Vector4& aRow) {
    CheckIndex(aIndex, "row");
    glm::mat4 m = ToGlm(*this);
    m[0][aIndex] = aRow.x;
    m[1][aIndex] = aRow.y;
    m[2][aIndex] = aRow.z;
    m[3][aIndex] = aRow.w;
    *this = FromGlm(m);
}

// Dividing by w is what makes a perspective matrix shrink distant points: under Perspective w
// equals the point's z, so at z = 4 x and y are scaled by a quarter.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& aPoint) const {
    Vector4 v = Transform(Vector4::FromPoint(aPoint));
    float scale = 1.0f / v.w;
    return {v.x * scale, v.y * scale, v.z * scale};
}

// Leaves the bottom row out and does not divide, so it suits matrices whose bottom row is 0, 0, 0,
// 1, such as those from TRS.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& aPoint) const {
    return {m00 * aPoint.x + m01 * aPoint.y + m02 * aPoint.z + m03,
            m10 * aPoint.x + m11 * aPoint.y + m12 * aPoint.z + m13,
            m20 * aPoint.x + m21 * aPoint.y + m22 * aPoint.z + m23};
}

// The fourth column is left out, so translation does not move a direction; rotation and scale
// still apply, and the length can change.
Vector3 Matrix4x4::MultiplyVector(const Vector3& aDirection) const {
    return {m00 * aDirection.x + m01 * aDirection.y + m02 * aDirection.z,
            m10 * aDirection.x + m11 * aDirection.y + m12 * aDirection.z,
            m20 * aDirection.x + m21 * aDirection.y + m22 * aDirection.z};
}

Vector4 Matrix4x4::Transform(const Vector4& aVector) const {
    glm::vec4 v = ToGlm(*this) * glm::vec4(aVector.x, aVector.y, aVector.z, aVector.w);
    return {v.x, v.y, v.z, v.w};
}

// Compares element by element with no tolerance, so a matrix times its inverse may fail isIdentity
// through rounding.
bool Matrix4x4::Equals(const Matrix4x4& aOther) const { return ToGlm(*this) == ToGlm(aOther); }

std::string Matrix4x4::ToString() const { return ToString(std::string()); }

// Writes one line per row, with tabs between elements and a line break after each row, the last
// included. Under the default F5 the identity starts with 1.00000.
std::string Matrix4x4::ToString(const std::string& aFormat) const {
    std::string_view format = aFormat.empty() ? std::string_view("F5") : std::string_view(aFormat);
    std::string out;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            out += FormatArg(Get(row, column)).ToString(format);
            out += column < 3 ? '\t' : '\n';
        }
    }
    return out;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) { return Matrix4x4::Multiply(a, b); }
Vector4 operator*(const Matrix4x4& a, const Vector4& aVector) { return a.Transform(aVector); }
bool operator==(const Matrix4x4& a, const Matrix4x4& b) { return a.Equals(b); }

}  // namespace Engine
