/*
 * Forwards each named or numbered value to the block's property sheet. Name overloads first ask
 * Shader::PropertyToID for the id, the same source Material uses, so a value set here and one set
 * on a material under the same name share an id. Getters see only what the block itself holds,
 * because it has no shader whose defaults could fill a gap.
 */
#include "platform/engine/render/MaterialPropertyBlock.h"

#include "platform/engine/render/Shader.h"

namespace Engine {

void MaterialPropertyBlock::SetFloat(const std::string& aName, float aValue) {
    mSheet.SetFloat(Shader::PropertyToID(aName), aValue);
}
void MaterialPropertyBlock::SetFloat(int aId, float aValue) { mSheet.SetFloat(aId, aValue); }
// There is no integer kind in use here: the value goes in as a float, exact up to 16777216 in
// size, and is read back with GetFloat.
void MaterialPropertyBlock::SetInt(const std::string& aName, int aValue) {
    mSheet.SetFloat(Shader::PropertyToID(aName), static_cast<float>(aValue));
}
void MaterialPropertyBlock::SetVector(const std::string& aName, const Vector4& aValue) {
    mSheet.SetVector(Shader::PropertyToID(aName), aValue);
}
void MaterialPropertyBlock::SetVector(int aId, const Vector4& aValue) { mSheet.SetVector(aId, aValue); }
// A colour is kept as a plain vector, so GetVector and GetColor both read the same entry.
void MaterialPropertyBlock::SetColor(const std::string& aName, const Color& aValue) {
    mSheet.SetVector(Shader::PropertyToID(aName), aValue.ToVector4());
}
void MaterialPropertyBlock::SetColor(int aId, const Color& aValue) { mSheet.SetVector(aId, aValue.ToVector4()); }
void MaterialPropertyBlock::SetMatrix(const std::string& aName, const Matrix4x4& aValue) {
    mSheet.SetMatrix(Shader::PropertyToID(aName), aValue);
}
void MaterialPropertyBlock::SetMatrix(int aId, const Matrix4x4& aValue) { mSheet.SetMatrix(aId, aValue); }
void MaterialPropertyBlock::SetTexture(const std::string& aName, const std::shared_ptr<Texture>& aTexture) {
    mSheet.SetTexture(Shader::PropertyToID(aName), aTexture);
}
void MaterialPropertyBlock::SetTexture(int aId, const std::shared_ptr<Texture>& aTexture) {
    mSheet.SetTexture(aId, aTexture);
}
// The array is passed whole under one id, not as one entry per element.
void MaterialPropertyBlock::SetFloatArray(const std::string& aName, const std::vector<float>& aValues) {
    mSheet.SetFloatArray(Shader::PropertyToID(aName), aValues);
}
void MaterialPropertyBlock::SetFloatArray(int aId, const std::vector<float>& aValues) {
    mSheet.SetFloatArray(aId, aValues);
}
void MaterialPropertyBlock::SetVectorArray(const std::string& aName, const std::vector<Vector4>& aValues) {
    mSheet.SetVectorArray(Shader::PropertyToID(aName), aValues);
}
void MaterialPropertyBlock::SetVectorArray(int aId, const std::vector<Vector4>& aValues) {
    mSheet.SetVectorArray(aId, aValues);
}
float MaterialPropertyBlock::GetFloat(const std::string& aName) const {
    return mSheet.GetFloat(Shader::PropertyToID(aName));
}
Vector4 MaterialPropertyBlock::GetVector(const std::string& aName) const {
    return mSheet.GetVector(Shader::PropertyToID(aName));
}
// Undoes the conversion made by SetColor, and equally turns a value from SetVector into a colour.
Color MaterialPropertyBlock::GetColor(const std::string& aName) const { return Color::FromVector4(GetVector(aName)); }
std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(const std::string& aName) const {
    return mSheet.GetTexture(Shader::PropertyToID(aName));
}
// True only for values set on this block; a property that a shader merely declares does not count,
// unlike in Material::HasProperty.
bool MaterialPropertyBlock::HasProperty(const std::string& aName) const {
    return mSheet.Has(Shader::PropertyToID(aName));
}

}  // namespace Engine
