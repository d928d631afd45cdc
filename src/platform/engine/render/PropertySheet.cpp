/*
 * Stores shader property values in a map from id to a tagged value, and stamps the sheet with a
 * new version on every write. The setters go through Slot, which picks the entry, sets its kind
 * and draws the version; the getters go through Find and check the kind before reading. Copy
 * assignment is the exception: it takes over the source's version along with its values.
 */
#include "platform/engine/render/PropertySheet.h"

#include <cstring>
#include <iterator>

#include "platform/engine/render/Texture.h"

namespace Engine {
namespace {

// Versions are unique across sheets, so a sheet that takes another's values takes its version too.
uint64_t NextVersion() {
    // Counting up before returning makes 1 the first version given out, so no write yields 0, the
    // version a new sheet starts with.
    static uint64_t counter = 0;
    return ++counter;
}

}  // namespace

PropertySheet& PropertySheet::operator=(const PropertySheet& aOther) {
    if (this == &aOther) return *this;
    // Drops only the ids the source lacks, so shared entries keep their storage. With ids 1, 2, 3
    // here and 2, 3, 4 in the source, 1 is erased, 2 and 3 are assigned in place and 4 is
    // inserted.
    for (auto it = mValues.begin(); it != mValues.end();)
        it = aOther.mValues.contains(it->first) ? std::next(it) : mValues.erase(it);
    // Value by value, so that arrays and textures are assigned into what this sheet holds.
    for (const auto& [id, value] : aOther.mValues) mValues[id] = value;
    mVersion = aOther.mVersion;
    return *this;
}

void PropertySheet::Clear() {
    mValues.clear();
    mVersion = NextVersion();
}

// Makes the entry when the id is new and otherwise reuses it, whatever kind it had. The version
// moves on even if the caller then stores the same value, so callers that want a stable version
// must compare first.
PropertySheet::Value& PropertySheet::Slot(int aId, Kind aKind) {
    mVersion = NextVersion();
    Value& v = mValues[aId];
    v.kind = aKind;
    return v;
}

void PropertySheet::SetFloat(int aId, float aValue) { Slot(aId, Kind::Float).data[0] = aValue; }

void PropertySheet::SetVector(int aId, const Vector4& aValue) {
    auto& d = Slot(aId, Kind::Vector).data;
    d[0] = aValue.x;
    d[1] = aValue.y;
    d[2] = aValue.z;
    d[3] = aValue.w;
}

void PropertySheet::SetMatrix(int aId, const Matrix4x4& aValue) {
    static_assert(sizeof(Matrix4x4) == sizeof(float) * 16);
    std::memcpy(Slot(aId, Kind::Matrix).data.data(), &aValue, sizeof(float) * 16);
}

void PropertySheet::SetTexture(int aId, const std::shared_ptr<Texture>& aTexture) {
    Slot(aId, Kind::Texture).texture = aTexture;
}

void PropertySheet::SetFloatArray(int aId, const std::vector<float>& aValues) {
    Slot(aId, Kind::FloatArray).array = aValues;
}

void PropertySheet::SetVectorArray(int aId, const std::vector<Vector4>& aValues) {
    auto& a = Slot(aId, Kind::VectorArray).array;
    // Vectors are stored flat, four floats each, so 3 vectors make 12 floats. The copy is skipped
    // for an empty list, whose data pointer may be null.
    a.resize(aValues.size() * 4);
    if (!aValues.empty()) std::memcpy(a.data(), aValues.data(), a.size() * sizeof(float));
}

const PropertySheet::Value* PropertySheet::Find(int aId) const {
    auto it = mValues.find(aId);
    return it == mValues.end() ? nullptr : &it->second;
}

float PropertySheet::GetFloat(int aId, float aFallback) const {
    const Value* v = Find(aId);
    // A vector read as a float gives its x; other kinds give the fallback.
    return v && (v->kind == Kind::Float || v->kind == Kind::Vector) ? v->data[0] : aFallback;
}

Vector4 PropertySheet::GetVector(int aId) const {
    const Value* v = Find(aId);
    if (!v || v->kind == Kind::Texture) return {};
    // A float widens to (value, 0, 0, 0).
    if (v->kind == Kind::Float) return Vector4(v->data[0], 0, 0, 0);
    return Vector4(v->data[0], v->data[1], v->data[2], v->data[3]);
}

Matrix4x4 PropertySheet::GetMatrix(int aId) const {
    const Value* v = Find(aId);
    // Identity is the answer for a missing id or another kind.
    Matrix4x4 m = Matrix4x4::Identity();
    if (v && v->kind == Kind::Matrix) std::memcpy(static_cast<void*>(&m), v->data.data(), sizeof(float) * 16);
    return m;
}

std::shared_ptr<Texture> PropertySheet::GetTexture(int aId) const {
    const Value* v = Find(aId);
    return v && v->kind == Kind::Texture ? v->texture : nullptr;
}

void PropertySheet::Merge(const PropertySheet& aOther) {
    for (const auto& [id, value] : aOther.mValues) mValues[id] = value;
    mVersion = NextVersion();
}

}  // namespace Engine
