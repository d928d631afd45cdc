#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Matrix4x4.h"
#include "base/Object.h"
#include "base/Vector2.h"
#include "base/Vector4.h"
#include "platform/engine/render/PropertySheet.h"
#include "platform/engine/render/ShaderPass.h"

namespace Engine {

class Shader;
class Texture;

/// A shader with property values, keywords and a render queue. Renderers share a material unless they
/// ask for an instance of their own (Renderer::MaterialInstance). Main thread only.
class Material : public Object {
public:
    /// A material on `aShader`; a null shader draws nothing.
    explicit Material(const std::shared_ptr<Shader>& aShader);
    /// A copy of `aSource`: shader, values, keywords, queue; named after it.
    static std::shared_ptr<Material> CopyOf(const Material& aSource);

    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY void Name(const std::string& aName) { mName = aName; }
    std::shared_ptr<Shader> GetShader() const { return mShader; }
    void SetShader(const std::shared_ptr<Shader>& aShader) { mShader = aShader; }
    /// The queue set on the material, or the shader's when it is -1 (the default).
    QV_PROPERTY int RenderQueue() const;
    QV_PROPERTY void RenderQueue(int aQueue) { mRenderQueue = aQueue; }
    /// Draws of this material may be batched as instances (default false).
    QV_PROPERTY bool EnableInstancing() const { return mInstancing; }
    QV_PROPERTY void EnableInstancing(bool aEnabled) { mInstancing = aEnabled; }
    /// "_Color".
    QV_PROPERTY Engine::Color Color() const;
    QV_PROPERTY void Color(const Engine::Color& aColor);
    /// "_MainTex".
    QV_PROPERTY std::shared_ptr<Texture> MainTexture() const;
    QV_PROPERTY void MainTexture(const std::shared_ptr<Texture>& aTexture);
    /// The scale and offset of "_MainTex", in "_MainTex_ST".
    QV_PROPERTY Vector2 MainTextureScale() const;
    QV_PROPERTY void MainTextureScale(const Vector2& aScale);
    QV_PROPERTY Vector2 MainTextureOffset() const;
    QV_PROPERTY void MainTextureOffset(const Vector2& aOffset);
    QV_PROPERTY std::vector<std::string> ShaderKeywords() const;
    QV_PROPERTY void ShaderKeywords(const std::vector<std::string>& aKeywords);

    void EnableKeyword(const std::string& aKeyword) { mKeywords.insert(aKeyword); }
    void DisableKeyword(const std::string& aKeyword) { mKeywords.erase(aKeyword); }
    void SetKeyword(const std::string& aKeyword, bool aOn);
    bool IsKeywordEnabled(const std::string& aKeyword) const { return mKeywords.count(aKeyword) > 0; }

    void SetFloat(const std::string& aName, float aValue);
    void SetFloat(int aId, float aValue);
    void SetInt(const std::string& aName, int aValue);
    void SetVector(const std::string& aName, const Vector4& aValue);
    void SetVector(int aId, const Vector4& aValue);
    void SetColor(const std::string& aName, const Engine::Color& aValue);
    void SetColor(int aId, const Engine::Color& aValue);
    void SetMatrix(const std::string& aName, const Matrix4x4& aValue);
    void SetMatrix(int aId, const Matrix4x4& aValue);
    void SetTexture(const std::string& aName, const std::shared_ptr<Texture>& aTexture);
    void SetTexture(int aId, const std::shared_ptr<Texture>& aTexture);
    void SetFloatArray(const std::string& aName, const std::vector<float>& aValues);
    void SetVectorArray(const std::string& aName, const std::vector<Vector4>& aValues);
    void SetVectorArray(int aId, const std::vector<Vector4>& aValues);
    /// Values set on the material, else the shader's declared defaults, else 0 (identity, null).
    float GetFloat(const std::string& aName) const;
    int GetInt(const std::string& aName) const;
    Vector4 GetVector(const std::string& aName) const;
    Engine::Color GetColor(const std::string& aName) const;
    Matrix4x4 GetMatrix(const std::string& aName) const;
    std::shared_ptr<Texture> GetTexture(const std::string& aName) const;
    /// Set on the material or declared by its shader.
    bool HasProperty(const std::string& aName) const;
    /// Takes every value and keyword of `aOther`.
    void CopyPropertiesFromMaterial(const Material& aOther);

    QV_PROPERTY int PassCount() const;
    /// Frees nothing on the GPU (programs belong to shaders); marks the material destroyed.
    void Destroy() { MarkDestroyed(); }

    /// The stencil test and write that every pass draws with; none by default. A canvas sets it on
    /// the copies it draws masked graphics with.
    QV_NO_SCRIPT const ShaderPass::Stencil& StencilState() const { return mStencil; }
    QV_NO_SCRIPT void StencilState(const ShaderPass::Stencil& aStencil) { mStencil = aStencil; }

    QV_NO_SCRIPT const PropertySheet& Sheet() const { return mSheet; }
    QV_NO_SCRIPT const std::set<std::string>& Keywords() const { return mKeywords; }

    std::string ToString() const override;

private:
    const PropertySheet::Value* Lookup(int aId) const;

    std::string mName;
    std::shared_ptr<Shader> mShader;
    PropertySheet mSheet;
    std::set<std::string> mKeywords;
    int mRenderQueue = -1;
    bool mInstancing = false;
    ShaderPass::Stencil mStencil;
};

}  // namespace Engine
