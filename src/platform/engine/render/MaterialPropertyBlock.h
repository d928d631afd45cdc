/*
 * Declares a reusable set of property overrides around a single PropertySheet. Callers fill it by
 * name or by id, hand it over, and may Clear it and fill it again for the next use.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Matrix4x4.h"
#include "base/Object.h"
#include "base/Vector4.h"
#include "platform/engine/render/PropertySheet.h"

namespace Engine {

// A forward declaration is enough, since textures appear here only inside shared_ptr.
class Texture;

/// Property values laid over a renderer's materials without copying them. A renderer takes a copy of
/// the block's values when it is given one, so one block can set up many renderers. Main thread only.
class MaterialPropertyBlock : public Object {
public:
    MaterialPropertyBlock() = default;

    // Tells a block without overrides from one whose values have to be applied.
    QV_PROPERTY bool IsEmpty() const { return mSheet.Empty(); }
    void Clear() { mSheet.Clear(); }

    void SetFloat(const std::string& aName, float aValue);
    // The id overloads skip the name lookup, so code that sets the same property often can keep
    // the id from Shader::PropertyToID.
    void SetFloat(int aId, float aValue);
    void SetInt(const std::string& aName, int aValue);
    void SetVector(const std::string& aName, const Vector4& aValue);
    void SetVector(int aId, const Vector4& aValue);
    void SetColor(const std::string& aName, const Color& aValue);
    void SetColor(int aId, const Color& aValue);
    void SetMatrix(const std::string& aName, const Matrix4x4& aValue);
    void SetMatrix(int aId, const Matrix4x4& aValue);
    void SetTexture(const std::string& aName, const std::shared_ptr<Texture>& aTexture);
    void SetTexture(int aId, const std::shared_ptr<Texture>& aTexture);
    void SetFloatArray(const std::string& aName, const std::vector<float>& aValues);
    void SetFloatArray(int aId, const std::vector<float>& aValues);
    void SetVectorArray(const std::string& aName, const std::vector<Vector4>& aValues);
    void SetVectorArray(int aId, const std::vector<Vector4>& aValues);
    float GetFloat(const std::string& aName) const;
    Vector4 GetVector(const std::string& aName) const;
    Color GetColor(const std::string& aName) const;
    std::shared_ptr<Texture> GetTexture(const std::string& aName) const;
    bool HasProperty(const std::string& aName) const;

    QV_NO_SCRIPT const PropertySheet& Sheet() const { return mSheet; }
    // Gives direct write access to the same sheet the setters fill; a change made through it shows
    // at once in the getters.
    QV_NO_SCRIPT PropertySheet& Sheet() { return mSheet; }

private:
    PropertySheet mSheet;
};

}  // namespace Engine
