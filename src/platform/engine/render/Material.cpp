/*
 * Reads and writes the named values, keywords and queue that a shader draws with. Setters write to
 * the material's own property sheet, while most getters go through Lookup, which tries that sheet
 * first and then the shader's declared defaults. Names are turned into integer ids by
 * Shader::PropertyToID, so the name and id overloads end in the same sheet entry. Colours are
 * stored as vectors and integers as floats, which is why several getters share one path.
 */
#include "platform/engine/render/Material.h"

#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Texture.h"

namespace Engine {
namespace {

int Id(const std::string& aName) { return Shader::PropertyToID(aName); }
// These ids are resolved during static initialisation, in no set order against the globals of
// other files, so PropertyToID must not depend on a global that may not be built yet.
const int kColor = Shader::PropertyToID("_Color");
const int kMainTex = Shader::PropertyToID("_MainTex");
const int kMainTexSt = Shader::PropertyToID("_MainTex_ST");

}  // namespace

Material::Material(const std::shared_ptr<Shader>& aShader) : mName(aShader ? aShader->Name() : ""), mShader(aShader) {}

// The constructor names a material after its shader, so the name is overwritten here. The raw
// mRenderQueue is copied rather than RenderQueue(), so a source at -1 gives a copy that still
// follows its shader's queue.
std::shared_ptr<Material> Material::CopyOf(const Material& aSource) {
    auto copy = std::make_shared<Material>(aSource.mShader);
    copy->mName = aSource.mName;
    copy->CopyPropertiesFromMaterial(aSource);
    copy->mRenderQueue = aSource.mRenderQueue;
    copy->mInstancing = aSource.mInstancing;
    copy->mStencil = aSource.mStencil;
    return copy;
}

// Any negative value counts as not set, while 0 is a real queue. Without a shader the answer is
// 2000.
int Material::RenderQueue() const {
    if (mRenderQueue >= 0) return mRenderQueue;
    return mShader ? mShader->RenderQueue() : 2000;
}

// The pointer refers into a sheet, so callers read it at once and do not hold it across a setter.
// It is null when neither the material nor its shader knows the id.
const PropertySheet::Value* Material::Lookup(int aId) const {
    if (const auto* v = mSheet.Find(aId)) return v;
    return mShader ? mShader->Defaults().Find(aId) : nullptr;
}

// Going through GetVector lets the shader's default colour show until one is set here.
Color Material::Color() const { return Color::FromVector4(GetVector("_Color")); }
void Material::Color(const Engine::Color& aColor) { mSheet.SetVector(kColor, aColor.ToVector4()); }
std::shared_ptr<Texture> Material::MainTexture() const { return GetTexture("_MainTex"); }
void Material::MainTexture(const std::shared_ptr<Texture>& aTexture) { mSheet.SetTexture(kMainTex, aTexture); }

// The vector packs scale in x and y and offset in z and w. Scale falls back to 1 and offset to 0,
// which leaves texture coordinates unchanged.
Vector2 Material::MainTextureScale() const {
    const auto* v = Lookup(kMainTexSt);
    return v ? Vector2(v->data[0], v->data[1]) : Vector2(1, 1);
}
// Both halves share one vector, so the offset is read first and written back: (1, 1, 0.5, 0) with
// a new scale of (2, 2) becomes (2, 2, 0.5, 0). If the offset came from the shader's default, it
// is from now on fixed on the material.
void Material::MainTextureScale(const Vector2& aScale) {
    const Vector2 offset = MainTextureOffset();
    mSheet.SetVector(kMainTexSt, Vector4(aScale.x, aScale.y, offset.x, offset.y));
}
Vector2 Material::MainTextureOffset() const {
    const auto* v = Lookup(kMainTexSt);
    return v ? Vector2(v->data[2], v->data[3]) : Vector2(0, 0);
}
void Material::MainTextureOffset(const Vector2& aOffset) {
    const Vector2 scale = MainTextureScale();
    mSheet.SetVector(kMainTexSt, Vector4(scale.x, scale.y, aOffset.x, aOffset.y));
}

std::vector<std::string> Material::ShaderKeywords() const { return {mKeywords.begin(), mKeywords.end()}; }
// Replaces the whole set. Duplicates collapse and the order is lost: B, A, B reads back as A, B.
void Material::ShaderKeywords(const std::vector<std::string>& aKeywords) {
    mKeywords = {aKeywords.begin(), aKeywords.end()};
}
void Material::SetKeyword(const std::string& aKeyword, bool aOn) {
    if (aOn)
        EnableKeyword(aKeyword);
    else
        DisableKeyword(aKeyword);
}

void Material::SetFloat(const std::string& aName, float aValue) { mSheet.SetFloat(Id(aName), aValue); }
void Material::SetFloat(int aId, float aValue) { mSheet.SetFloat(aId, aValue); }
// Stored as a float, so whole numbers are exact only up to 16777216 in size; 16777217 reads back
// as 16777216.
void Material::SetInt(const std::string& aName, int aValue) { mSheet.SetFloat(Id(aName), static_cast<float>(aValue)); }
void Material::SetVector(const std::string& aName, const Vector4& aValue) { mSheet.SetVector(Id(aName), aValue); }
void Material::SetVector(int aId, const Vector4& aValue) { mSheet.SetVector(aId, aValue); }
void Material::SetColor(const std::string& aName, const Engine::Color& aValue) {
    mSheet.SetVector(Id(aName), aValue.ToVector4());
}
void Material::SetColor(int aId, const Engine::Color& aValue) { mSheet.SetVector(aId, aValue.ToVector4()); }
void Material::SetMatrix(const std::string& aName, const Matrix4x4& aValue) { mSheet.SetMatrix(Id(aName), aValue); }
void Material::SetMatrix(int aId, const Matrix4x4& aValue) { mSheet.SetMatrix(aId, aValue); }
void Material::SetTexture(const std::string& aName, const std::shared_ptr<Texture>& aTexture) {
    mSheet.SetTexture(Id(aName), aTexture);
}
void Material::SetTexture(int aId, const std::shared_ptr<Texture>& aTexture) { mSheet.SetTexture(aId, aTexture); }
void Material::SetFloatArray(const std::string& aName, const std::vector<float>& aValues) {
    mSheet.SetFloatArray(Id(aName), aValues);
}
void Material::SetVectorArray(const std::string& aName, const std::vector<Vector4>& aValues) {
    mSheet.SetVectorArray(Id(aName), aValues);
}
void Material::SetVectorArray(int aId, const std::vector<Vector4>& aValues) { mSheet.SetVectorArray(aId, aValues); }

// A vector property yields its x. A texture entry carries no number, so it reads as 0.
float Material::GetFloat(const std::string& aName) const {
    const auto* v = Lookup(Id(aName));
    return v && v->kind != PropertySheet::Kind::Texture ? v->data[0] : 0;
}
// The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
int Material::GetInt(const std::string& aName) const { return static_cast<int>(GetFloat(aName)); }
Vector4 Material::GetVector(const std::string& aName) const {
    const auto* v = Lookup(Id(aName));
    if (!v || v->kind == PropertySheet::Kind::Texture) return {};
    return Vector4(v->data[0], v->data[1], v->data[2], v->data[3]);
}
Color Material::GetColor(const std::string& aName) const { return Color::FromVector4(GetVector(aName)); }
Matrix4x4 Material::GetMatrix(const std::string& aName) const {
    const int id = Id(aName);
    return mSheet.Has(id) ? mSheet.GetMatrix(id) : Matrix4x4::Identity();
}
// The kind check makes a number or vector stored under this name read as null.
std::shared_ptr<Texture> Material::GetTexture(const std::string& aName) const {
    const auto* v = Lookup(Id(aName));
    return v && v->kind == PropertySheet::Kind::Texture ? v->texture : nullptr;
}
bool Material::HasProperty(const std::string& aName) const { return Lookup(Id(aName)) != nullptr; }

// Values are merged into this sheet, but keywords are replaced outright. Shader, name, queue,
// instancing and stencil stay as they are, which is why CopyOf carries those over itself.
void Material::CopyPropertiesFromMaterial(const Material& aOther) {
    mSheet.Merge(aOther.mSheet);
    mKeywords = aOther.mKeywords;
}

int Material::PassCount() const { return mShader ? mShader->PassCount() : 0; }

std::string Material::ToString() const { return Object::ToString() + " '" + mName + "'"; }

}  // namespace Engine
