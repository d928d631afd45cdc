#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Matrix4x4.h"
#include "base/Object.h"
#include "base/Vector4.h"
#include "platform/engine/render/PropertySheet.h"
#include "platform/engine/render/ShaderPass.h"

namespace Engine {

class Texture;

/// A shader asset: GLSL ES 3.00 passes with tags and render state, found by name (docs/formats/shader.md).
///
/// Find looks in the shaders loaded so far, then asks the finder that the asset layer installs, then in
/// the stock shaders built in. A missing shader, or one whose source does not compile, is reported once
/// with its name, and draws with it are skipped. Keywords that the asset declares become #defines when
/// a material or the global table turns them on; each set of them compiles once, at its first draw.
/// The global property table is consulted for what neither the property block, the material nor the
/// shader's declared defaults give. Main thread only.
class Shader : public Object {
public:
    ~Shader() override;

    /// The shader of that name, or null after one error naming it.
    static std::shared_ptr<Shader> Find(const std::string& aName);
    /// Reads a shader asset and registers it under its name, replacing an earlier one of that name.
    /// Null, with one error naming `aOrigin`, when the text is not a valid asset.
    static std::shared_ptr<Shader> Load(const std::string& aText, const std::string& aOrigin);
    /// Forgets every loaded shader (stock ones come back on demand).
    QV_NO_SCRIPT static void UnloadAll();

    /// A stable id for a property name, the same in every shader.
    static int PropertyToID(const std::string& aName);

    QV_PROPERTY std::string Name() const { return mName; }
    /// The render queue of materials that do not set their own.
    QV_PROPERTY int RenderQueue() const { return mRenderQueue; }
    QV_PROPERTY int PassCount() const { return static_cast<int>(mPasses.size()); }
    /// Every pass compiles without keywords.
    QV_PROPERTY bool IsSupported();
    /// The keywords the asset reacts to.
    QV_PROPERTY std::vector<std::string> Keywords() const { return mKeywords; }
    std::string GetPassName(int aPass) const;
    /// The value of `aTag` in pass `aPass`; empty when it has none.
    std::string GetPassTag(int aPass, const std::string& aTag) const;
    /// Index of the pass named `aName`, or -1.
    int FindPass(const std::string& aName) const;

    static void SetGlobalFloat(const std::string& aName, float aValue);
    static void SetGlobalFloat(int aId, float aValue);
    static void SetGlobalInt(const std::string& aName, int aValue);
    static void SetGlobalVector(const std::string& aName, const Vector4& aValue);
    static void SetGlobalVector(int aId, const Vector4& aValue);
    static void SetGlobalColor(const std::string& aName, const Color& aValue);
    static void SetGlobalColor(int aId, const Color& aValue);
    static void SetGlobalMatrix(const std::string& aName, const Matrix4x4& aValue);
    static void SetGlobalMatrix(int aId, const Matrix4x4& aValue);
    static void SetGlobalTexture(const std::string& aName, const std::shared_ptr<Texture>& aTexture);
    static void SetGlobalTexture(int aId, const std::shared_ptr<Texture>& aTexture);
    static void SetGlobalFloatArray(const std::string& aName, const std::vector<float>& aValues);
    static void SetGlobalVectorArray(const std::string& aName, const std::vector<Vector4>& aValues);
    static void SetGlobalVectorArray(int aId, const std::vector<Vector4>& aValues);
    static float GetGlobalFloat(const std::string& aName);
    static Vector4 GetGlobalVector(const std::string& aName);
    static Color GetGlobalColor(const std::string& aName);
    static Matrix4x4 GetGlobalMatrix(const std::string& aName);
    static std::shared_ptr<Texture> GetGlobalTexture(const std::string& aName);
    static void EnableKeyword(const std::string& aKeyword);
    static void DisableKeyword(const std::string& aKeyword);
    static bool IsKeywordEnabled(const std::string& aKeyword);

    QV_NO_SCRIPT static PropertySheet& Globals();
    QV_NO_SCRIPT static const std::set<std::string>& GlobalKeywords();
    /// The program of pass `aPass` for the keywords on in `aLocal` or globally, compiled on first use;
    /// null when it does not compile (reported once). `aInstanced` asks for the variant that takes its
    /// object matrix per instance (INSTANCING_ON defined).
    QV_NO_SCRIPT const ShaderPass::Program* GetProgram(int aPass, const std::set<std::string>& aLocal,
                                                       bool aInstanced = false);
    QV_NO_SCRIPT const ShaderPass* GetPass(int aPass) const;
    QV_NO_SCRIPT const PropertySheet& Defaults() const { return mDefaults; }
    /// Grows by one with every program compiled (compiling changes the program in use).
    QV_NO_SCRIPT static uint64_t ProgramBuilds();
    /// Frees every compiled program (the device is closing).
    QV_NO_SCRIPT static void ReleasePrograms();

    std::string ToString() const override;

    /// Use Load or Find.
    QV_NO_SCRIPT Shader() = default;

private:
    bool Parse(const std::string& aText, const std::string& aOrigin);
    bool Compile(ShaderPass& aPass, int aIndex, const std::string& aKey, ShaderPass::Program& aProgram);
    static void ReadBlocks(uint32_t aProgram, const std::string& aWhere, ShaderPass::Program& aOut);
    void FreePrograms();

    std::string mName;
    std::string mOrigin;
    int mRenderQueue = 2000;
    std::vector<std::string> mKeywords;
    std::vector<ShaderPass> mPasses;
    PropertySheet mDefaults;
};

}  // namespace Engine
