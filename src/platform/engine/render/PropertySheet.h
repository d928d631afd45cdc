#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/Markers.h"
#include "base/Matrix4x4.h"
#include "base/Vector4.h"

namespace Engine {

class Texture;

/// Shader property values by property id: what materials, property blocks and the global table hold.
class QV_NO_SCRIPT PropertySheet {
public:
    enum class Kind : uint8_t { Float, Vector, Matrix, Texture, FloatArray, VectorArray };
    struct Value {
        Kind kind = Kind::Float;
        std::array<float, 16> data{};
        std::shared_ptr<Texture> texture;
        std::vector<float> array;
    };

    PropertySheet() = default;
    PropertySheet(const PropertySheet&) = default;
    PropertySheet(PropertySheet&&) = default;
    PropertySheet& operator=(PropertySheet&&) = default;
    /// Takes `aOther`'s values and version into this sheet's own storage: a sheet copied every frame from
    /// a block with the same ids and array lengths allocates nothing.
    PropertySheet& operator=(const PropertySheet& aOther);

    void SetFloat(int aId, float aValue);
    void SetVector(int aId, const Vector4& aValue);
    void SetMatrix(int aId, const Matrix4x4& aValue);
    void SetTexture(int aId, const std::shared_ptr<Texture>& aTexture);
    void SetFloatArray(int aId, const std::vector<float>& aValues);
    void SetVectorArray(int aId, const std::vector<Vector4>& aValues);

    const Value* Find(int aId) const;
    bool Has(int aId) const { return Find(aId) != nullptr; }
    float GetFloat(int aId, float aFallback = 0) const;
    Vector4 GetVector(int aId) const;
    Matrix4x4 GetMatrix(int aId) const;
    std::shared_ptr<Texture> GetTexture(int aId) const;

    bool Empty() const { return mValues.empty(); }
    void Clear();
    /// Copies every value of `aOther` over this sheet's.
    void Merge(const PropertySheet& aOther);
    /// Changes with every write; equal versions mean equal values. A copy takes the version of its source.
    uint64_t Version() const { return mVersion; }

private:
    Value& Slot(int aId, Kind aKind);
    std::unordered_map<int, Value> mValues;
    uint64_t mVersion = 0;
};

}  // namespace Engine
