/*
 * Turns JSON shader assets into passes and compiles them to GL programs on demand. Load and Find
 * keep parsed shaders in a library by name; GetProgram picks the variant for the enabled keywords
 * and has Compile build it the first time. Compile also lists the program's uniforms under ids
 * from PropertyToID, the same ids that property sheets and globals use, so values and uniforms
 * meet by number. Programs belong to one device generation and are dropped when it changes, while
 * the parsed text stays and can be compiled again.
 */
#include "platform/engine/render/Shader.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Gl.h"
#include "platform/engine/render/GpuObjects.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Texture2D.h"

namespace Engine {

// Each pair is a label, used in error messages, and the JSON text of one asset.
extern const std::pair<std::string_view, std::string_view> kStockShaders[];
extern const int kStockShaderCount;

namespace {

// State shared by all shaders. reportedMissing holds names whose absence was already logged, so a
// lookup repeated each frame logs once.
struct Library {
    std::map<std::string, std::shared_ptr<Shader>> shaders;
    std::set<std::string> reportedMissing;
    PropertySheet globals;
    std::set<std::string> globalKeywords;
};

Library& Lib() {
    static Library library;
    return library;
}

// Counts compile attempts, failed ones included.
uint64_t gProgramBuilds = 0;

// Ids are shared by every shader and never reused.
std::mutex gIdLock;
// Hold gIdLock while using the map.
std::unordered_map<std::string, int>& Ids() {
    static std::unordered_map<std::string, int> ids;
    return ids;
}

// Goes in front of both stages. GLSL ES gives fragment floats no default precision, so the first
// line is required there. With instancing, the vertex stage reads the object matrix from an
// attribute that fills locations 8 to 11, and the macros let shader bodies use the same names
// either way. MixFog's factor is the share of the surface's own colour: linear fog from 10 to 50
// at distance 20 gives (50 - 20) / 40 = 0.75. Alpha is left alone.
constexpr const char* kPrelude = R"(precision highp float;
precision highp int;
#if defined(INSTANCING_ON) && defined(VERTEX)
layout(location = 8) in mat4 in_InstanceMatrix;
#define _ObjectToWorld in_InstanceMatrix
#define _WorldToObject inverse(in_InstanceMatrix)
#else
uniform mat4 _ObjectToWorld;
uniform mat4 _WorldToObject;
#endif
uniform vec4 _FogColor;
uniform vec4 _FogParams;
// Scene fog over a colour seen from `aDistance` world units: _FogParams is (mode, density, start, end),
// mode 0 off, 1 linear, 2 exponential, 3 exponential squared.
vec4 MixFog(vec4 aColor, float aDistance) {
  float f = 1.0;
  if (_FogParams.x == 1.0) f = (_FogParams.w - aDistance) / max(_FogParams.w - _FogParams.z, 1e-5);
  else if (_FogParams.x == 2.0) f = exp(-_FogParams.y * aDistance);
  else if (_FogParams.x == 3.0) f = exp(-(_FogParams.y * aDistance) * (_FogParams.y * aDistance));
  return vec4(mix(_FogColor.rgb, aColor.rgb, clamp(f, 0.0, 1.0)), aColor.a);
}
uniform mat4 _MatrixV;
uniform mat4 _MatrixP;
uniform mat4 _MatrixVP;
uniform vec4 _Time;
uniform vec4 _ScreenParams;
uniform vec3 _WorldSpaceCameraPos;
)";

// Vertex stage only: GLSL ES 3.00 allows no location on fragment inputs. Locations 0 to 5 stay
// clear of the instance matrix at 8.
constexpr const char* kVertexInputs = R"(layout(location = 0) in vec3 in_Position;
layout(location = 1) in vec3 in_Normal;
layout(location = 2) in vec2 in_UV0;
layout(location = 3) in vec4 in_Color;
layout(location = 4) in vec2 in_UV1;
layout(location = 5) in vec4 in_Tangent;
)";

// Source may be one string or a list of lines. An entry that is not a string becomes a blank line,
// so later line numbers hold: ["a", 3, "b"] gives "a", an empty line, "b". Any other JSON type
// gives empty text.
std::string SourceText(const nlohmann::json& aValue) {
    if (aValue.is_string()) return aValue.get<std::string>();
    std::string text;
    if (aValue.is_array())
        for (const auto& line : aValue) text += (line.is_string() ? line.get<std::string>() : std::string()) + "\n";
    return text;
}

// aOk is only ever set to false, so a caller can pass one flag through several lookups and test it
// once.
uint32_t BlendFactor(const std::string& aName, bool& aOk) {
    static const std::map<std::string, uint32_t> factors = {
        {"Zero", GL_ZERO},          {"One", GL_ONE},
        {"SrcColor", GL_SRC_COLOR}, {"OneMinusSrcColor", GL_ONE_MINUS_SRC_COLOR},
        {"SrcAlpha", GL_SRC_ALPHA}, {"OneMinusSrcAlpha", GL_ONE_MINUS_SRC_ALPHA},
        {"DstColor", GL_DST_COLOR}, {"OneMinusDstColor", GL_ONE_MINUS_DST_COLOR},
        {"DstAlpha", GL_DST_ALPHA}, {"OneMinusDstAlpha", GL_ONE_MINUS_DST_ALPHA},
    };
    auto it = factors.find(aName);
    if (it == factors.end()) {
        aOk = false;
        return GL_ONE;
    }
    return it->second;
}

// "Off" maps to 0, which is none of GL's comparison constants and so stays distinct from "Never".
// An unknown name clears aOk and yields GL_LEQUAL.
uint32_t DepthTest(const std::string& aName, bool& aOk) {
    static const std::map<std::string, uint32_t> tests = {
        {"Off", 0},
        {"Always", GL_ALWAYS},
        {"Never", GL_NEVER},
        {"Less", GL_LESS},
        {"LEqual", GL_LEQUAL},
        {"Equal", GL_EQUAL},
        {"GEqual", GL_GEQUAL},
        {"Greater", GL_GREATER},
        {"NotEqual", GL_NOTEQUAL},
    };
    auto it = tests.find(aName);
    if (it == tests.end()) {
        aOk = false;
        return GL_LEQUAL;
    }
    return it->second;
}

// Takes a whole number as it is, or a known name: 2450 and "AlphaTest" give the same queue. A
// fraction such as 2.5 or an unknown name clears aOk.
int QueueValue(const nlohmann::json& aValue, bool& aOk) {
    if (aValue.is_number_integer()) return aValue.get<int>();
    static const std::map<std::string, int> queues = {
        {"Background", 1000}, {"Geometry", 2000}, {"AlphaTest", 2450}, {"Transparent", 3000}, {"Overlay", 4000}};
    if (aValue.is_string()) {
        auto it = queues.find(aValue.get<std::string>());
        if (it != queues.end()) return it->second;
    }
    aOk = false;
    return 2000;
}

std::string InfoLog(GLuint aObject, bool aProgram) {
    GLint length = 0;
    if (aProgram)
        glGetProgramiv(aObject, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(aObject, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports includes the closing zero byte, and is 0 when there is no log. At
    // least one byte is kept for the call, and trailing zeros and newlines are cut afterwards.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    if (aProgram)
        glGetProgramInfoLog(aObject, length, nullptr, log.data());
    else
        glGetShaderInfoLog(aObject, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

}  // namespace

Shader::~Shader() { FreePrograms(); }

// Ids start at 1 and follow the size of the map, which works because names are never removed. The
// lock covers both the lookup and the insert; otherwise two new names could read the same size and
// share an id.
int Shader::PropertyToID(const std::string& aName) {
    std::lock_guard guard(gIdLock);
    auto& ids = Ids();
    // Looked up before inserting: emplace would make a node for every known name.
    if (auto it = ids.find(aName); it != ids.end()) return it->second;
    return ids.emplace(aName, static_cast<int>(ids.size()) + 1).first->second;
}

// Parses before touching the library, so a text that fails leaves an earlier shader of that name
// in place. On success the old shader loses its programs but not its passes; anyone still holding
// it gets them rebuilt at the next GetProgram.
std::shared_ptr<Shader> Shader::Load(const std::string& aText, const std::string& aOrigin) {
    auto shader = std::make_shared<Shader>();
    if (!shader->Parse(aText, aOrigin)) return nullptr;
    auto& lib = Lib();
    auto& slot = lib.shaders[shader->mName];
    if (slot) slot->FreePrograms();
    slot = shader;
    // Forgetting the earlier miss lets it be logged again if the shader is later unloaded.
    lib.reportedMissing.erase(shader->mName);
    return shader;
}

// Loaded shaders win over stock ones of the same name. A stock shader is parsed and put in the
// library at its first lookup, so later calls end at the map.
std::shared_ptr<Shader> Shader::Find(const std::string& aName) {
    auto& lib = Lib();
    if (auto it = lib.shaders.find(aName); it != lib.shaders.end()) return it->second;
    for (int i = 0; i < kStockShaderCount; ++i) {
        // With exceptions off, bad JSON gives a discarded value, which fails the is_object test
        // below.
        const auto parsed = nlohmann::json::parse(kStockShaders[i].second, nullptr, false);
        if (parsed.is_object() && parsed.value("name", "") == aName)
            return Load(std::string(kStockShaders[i].second), "stock shader " + std::string(kStockShaders[i].first));
    }
    // insert reports true only for a name not yet in the set.
    if (lib.reportedMissing.insert(aName).second) EngineLog::Error("shader not found: " + aName);
    return nullptr;
}

void Shader::UnloadAll() {
    auto& lib = Lib();
    // Others may still hold these shaders, so the GL programs are freed here and not left to the
    // destructor.
    for (auto& [name, shader] : lib.shaders) shader->FreePrograms();
    lib.shaders.clear();
    lib.reportedMissing.clear();
}

uint64_t Shader::ProgramBuilds() { return gProgramBuilds; }

// The shaders stay loaded, and GetProgram compiles what is next asked for.
void Shader::ReleasePrograms() {
    for (auto& [name, shader] : Lib().shaders) shader->FreePrograms();
}

// Stops at the first error with a log line and false. Members are filled along the way, so after a
// failure the object is half filled; Load then discards it.
bool Shader::Parse(const std::string& aText, const std::string& aOrigin) {
    mOrigin = aOrigin;
    auto fail = [&](const std::string& aWhy) {
        EngineLog::Error("shader asset " + aOrigin + ": " + aWhy);
        return false;
    };
    const auto doc = nlohmann::json::parse(aText, nullptr, false);
    if (!doc.is_object()) return fail("not a JSON object");
    if (!doc.contains("name") || !doc["name"].is_string() || doc["name"].get<std::string>().empty())
        return fail("no \"name\"");
    mName = doc["name"].get<std::string>();
    // Shared by the name lookups below. Each group tests it and returns before the next, so a
    // false never carries over.
    bool ok = true;
    if (doc.contains("queue")) mRenderQueue = QueueValue(doc["queue"], ok);
    if (!ok) return fail("\"queue\" is neither a number nor a queue name");
    if (doc.contains("keywords")) {
        if (!doc["keywords"].is_array()) return fail("\"keywords\" is not a list");
        for (const auto& k : doc["keywords"])
            if (k.is_string()) mKeywords.push_back(k.get<std::string>());
    }
    if (doc.contains("properties") && doc["properties"].is_object()) {
        for (const auto& [name, value] : doc["properties"].items()) {
            // The default is stored under the same id that Compile gives a uniform of this name.
            const int id = PropertyToID(name);
            if (value.is_number()) {
                mDefaults.SetFloat(id, value.get<float>());
            } else if (value.is_array() && value.size() == 4) {
                mDefaults.SetVector(id, Vector4(value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                                                value[3].get<float>()));
            } else if (value.is_string()) {
                // Any string other than the four names tested here gives the white texture.
                const std::string t = value.get<std::string>();
                mDefaults.SetTexture(id, t == "black" ? std::shared_ptr<Texture>(Texture2D::BlackTexture())
                                         : t == "gray" || t == "grey"
                                             ? std::shared_ptr<Texture>(Texture2D::GrayTexture())
                                         : t == "bump" ? std::shared_ptr<Texture>(Texture2D::NormalTexture())
                                                       : std::shared_ptr<Texture>(Texture2D::WhiteTexture()));
            } else {
                return fail("property \"" + name + "\" has a default that is not a number, 4 numbers or a texture");
            }
        }
    }
    // Put in front of both stages of each pass, so line numbers in compile errors count from the
    // top of this text.
    const std::string common = doc.contains("common") ? SourceText(doc["common"]) : "";
    if (!doc.contains("passes") || !doc["passes"].is_array() || doc["passes"].empty()) return fail("no \"passes\"");
    for (const auto& p : doc["passes"]) {
        if (!p.is_object()) return fail("a pass is not an object");
        ShaderPass pass;
        pass.name = p.value("name", "");
        if (p.contains("tags") && p["tags"].is_object())
            for (const auto& [tag, value] : p["tags"].items())
                if (value.is_string()) pass.tags[tag] = value.get<std::string>();
        auto& s = pass.state;
        if (p.contains("blend")) {
            const auto& b = p["blend"];
            // Two names serve colour and alpha alike; four give alpha its own pair. ["One",
            // "Zero", "Zero", "One"] replaces the colour and keeps the target's alpha.
            if (b.is_array() && (b.size() == 2 || b.size() == 4)) {
                s.blend = true;
                s.srcColor = BlendFactor(b[0].get<std::string>(), ok);
                s.dstColor = BlendFactor(b[1].get<std::string>(), ok);
                s.srcAlpha = b.size() == 4 ? BlendFactor(b[2].get<std::string>(), ok) : s.srcColor;
                s.dstAlpha = b.size() == 4 ? BlendFactor(b[3].get<std::string>(), ok) : s.dstColor;
            } else if (!(b.is_string() && b.get<std::string>() == "Off")) {
                // Reached by wrong types, other strings and lists of the wrong length. "Off"
                // passes and leaves the blend state at its default.
                ok = false;
            }
            if (!ok) return fail("pass \"" + pass.name + "\": \"blend\" is \"Off\" or 2 or 4 factor names");
        }
        s.zWrite = p.value("zWrite", true);
        if (p.contains("zTest")) s.zTest = DepthTest(p["zTest"].get<std::string>(), ok);
        if (!ok) return fail("pass \"" + pass.name + "\": unknown \"zTest\"");
        const std::string cull = p.value("cull", "Back");
        // 0 draws both sides, 1 culls front faces, 2 culls back faces; -1 marks an unknown name
        // for the test below.
        s.cull = cull == "Off" ? 0 : cull == "Front" ? 1 : cull == "Back" ? 2 : -1;
        if (s.cull < 0) return fail("pass \"" + pass.name + "\": \"cull\" is Off, Front or Back");
        const std::string mask = p.value("colorMask", "RGBA");
        s.colorMask = 0;
        // One bit per channel: "RGBA" gives 15, "RGB" 7, "A" 8, an empty string 0. Other letters
        // add nothing.
        for (char c : mask) s.colorMask |= c == 'R' ? 1 : c == 'G' ? 2 : c == 'B' ? 4 : c == 'A' ? 8 : 0;
        if (!p.contains("vertex") || !p.contains("fragment"))
            return fail("pass \"" + pass.name + "\" needs \"vertex\" and \"fragment\"");
        pass.vertex = common + SourceText(p["vertex"]);
        pass.fragment = common + SourceText(p["fragment"]);
        mPasses.push_back(std::move(pass));
    }
    return true;
}

// Compiles each pass with the global keywords in force now, so the first call can be slow. False
// while the device is closed, or for a shader without passes.
bool Shader::IsSupported() {
    for (int i = 0; i < PassCount(); ++i)
        if (!GetProgram(i, {})) return false;
    return !mPasses.empty();
}

std::string Shader::GetPassName(int aPass) const {
    return aPass >= 0 && aPass < PassCount() ? mPasses[aPass].name : std::string();
}

// A pass out of range and a missing tag both give an empty string.
std::string Shader::GetPassTag(int aPass, const std::string& aTag) const {
    if (aPass < 0 || aPass >= PassCount()) return {};
    auto it = mPasses[aPass].tags.find(aTag);
    return it == mPasses[aPass].tags.end() ? std::string() : it->second;
}

// Names need not be unique; the first match wins, and -1 means none.
int Shader::FindPass(const std::string& aName) const {
    for (int i = 0; i < PassCount(); ++i)
        if (mPasses[i].name == aName) return i;
    return -1;
}

const ShaderPass* Shader::GetPass(int aPass) const {
    return aPass >= 0 && aPass < PassCount() ? &mPasses[aPass] : nullptr;
}

// The key lists the shader's declared keywords that are on locally or globally, in declared order,
// so one set of keywords has one key. With FOG and GLOW declared, FOG on globally and GLOW
// locally, an instanced draw looks up "FOG GLOW#i". Undeclared keywords are ignored and cost no
// extra variant. The result points into pass.programs, which FreePrograms or a new device
// generation empties, so do not keep it.
const ShaderPass::Program* Shader::GetProgram(int aPass, const std::set<std::string>& aLocal, bool aInstanced) {
    if (aPass < 0 || aPass >= PassCount() || !GraphicsDevice::IsOpen()) return nullptr;
    auto& pass = mPasses[aPass];
    if (pass.generation != GraphicsDevice::Generation()) {
        // These ids belong to an earlier device, so they are dropped without glDeleteProgram.
        pass.programs.clear();
        pass.generation = GraphicsDevice::Generation();
    }
    // Built in one reused buffer: looking up a variant every draw allocates nothing.
    static std::string key;
    key.clear();
    const auto& global = GlobalKeywords();
    for (const auto& k : mKeywords)
        if (aLocal.count(k) || global.count(k)) {
            if (!key.empty()) key += ' ';
            key += k;
        }
    if (aInstanced) key += "#i";
    auto it = pass.programs.find(key);
    if (it == pass.programs.end()) {
        // Stored before compiling, so a failed variant stays in the map marked as failed and is
        // not compiled again on each draw.
        it = pass.programs.emplace(key, ShaderPass::Program{}).first;
        Compile(pass, aPass, it->first, it->second);
    }
    return it->second.failed ? nullptr : &it->second;
}

bool Shader::Compile(ShaderPass& aPass, int aIndex, const std::string& aKey, ShaderPass::Program& aProgram) {
    std::string defines;
    std::string keywords = aKey;
    // Undoes what GetProgram appended. "FOG GLOW#i" yields defines for INSTANCING_ON, FOG and
    // GLOW; a bare "#i" leaves no keywords, and the loop below does not run.
    if (keywords.size() >= 2 && keywords.compare(keywords.size() - 2, 2, "#i") == 0) {
        keywords.resize(keywords.size() - 2);
        defines += "#define INSTANCING_ON 1\n";
    }
    for (size_t start = 0; start < keywords.size();) {
        size_t end = keywords.find(' ', start);
        if (end == std::string::npos) end = keywords.size();
        defines += "#define " + keywords.substr(start, end - start) + " 1\n";
        start = end + 1;
    }
    const std::string where = "shader '" + mName + "' pass " + std::to_string(aIndex) +
                              (aPass.name.empty() ? "" : " (" + aPass.name + ")") +
                              (aKey.empty() ? "" : " with " + aKey);
    auto stage = [&](GLenum aType, const std::string& aBody) -> GLuint {
        const bool vertex = aType == GL_VERTEX_SHADER;
        const std::string text = std::string("#version 300 es\n") + defines +
                                 (vertex ? "#define VERTEX 1\n" : "#define FRAGMENT 1\n") + kPrelude +
                                 (vertex ? kVertexInputs : "") + "#line 1\n" + aBody;
        GLuint s = glCreateShader(aType);
        const char* source = text.c_str();
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        GLint done = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &done);
        if (!done) {
            EngineLog::Error(where + ": the " + (vertex ? "vertex" : "fragment") +
                             " stage does not compile: " + InfoLog(s, false));
            glDeleteShader(s);
            return 0;
        }
        return s;
    };
    // Set up front, so each early return below leaves the variant marked as failed. It is cleared
    // only after linking.
    aProgram.failed = true;
    ++gProgramBuilds;
    GLuint vs = stage(GL_VERTEX_SHADER, aPass.vertex);
    if (!vs) return false;
    GLuint fs = stage(GL_FRAGMENT_SHADER, aPass.fragment);
    if (!fs) {
        // The vertex stage did compile, and no program owns it yet, so it is deleted here.
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    GpuObjects::Made(GpuObjectKind::Program);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only flagged by this; GL frees them together with the program. Doing it
    // before the link check covers both outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        EngineLog::Error(where + ": does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        GpuObjects::Deleted(GpuObjectKind::Program);
        return false;
    }
    aProgram.id = program;
    aProgram.failed = false;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i writes to the current program, so this one has to be bound for the sampler units
    // below. It stays bound on return.
    glUseProgram(program);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
        GLint block = -1;
        const GLuint index = static_cast<GLuint>(i);
        glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
        // Uniforms inside a block have no location of their own; ReadBlocks handles them.
        if (block >= 0) continue;
        std::string n(name, static_cast<size_t>(length));
        // GL reports an array under its first element: "_Points[0]" becomes "_Points", the name
        // that callers set.
        if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
        // What still holds a dot or bracket is a struct member or nested array, which gets no
        // entry.
        if (n.find('.') != std::string::npos || n.find('[') != std::string::npos) continue;
        ShaderPass::Uniform u;
        u.id = PropertyToID(n);
        u.location = glGetUniformLocation(program, name);
        u.type = type;
        u.size = size;
        // These ids never change, so they are looked up once for all programs.
        static const int objectToWorld = PropertyToID("_ObjectToWorld");
        static const int worldToObject = PropertyToID("_WorldToObject");
        static const std::set<int> viewLevel = {PropertyToID("_MatrixV"),      PropertyToID("_MatrixP"),
                                                PropertyToID("_MatrixVP"),     PropertyToID("_Time"),
                                                PropertyToID("_ScreenParams"), PropertyToID("_WorldSpaceCameraPos")};
        // Sorts uniforms by how often they change: 1 and 2 are the object matrices, 3 is set per
        // view, 0 is everything else. The number spares comparing names at draw time.
        u.role = u.id == objectToWorld ? 1 : u.id == worldToObject ? 2 : viewLevel.count(u.id) ? 3 : 0;
        if (type == GL_SAMPLER_2D) {
            // Samplers take units 0, 1, 2 and so on in the order GL lists them. The unit is
            // written once here, as a program keeps its uniform values.
            u.unit = unit++;
            glUniform1i(u.location, u.unit);
        }
        aProgram.uniforms.push_back(u);
    }
    ReadBlocks(program, where, aProgram);
    return true;
}

// Lists the uniform blocks so each can be filled as one property. Only blocks with a single member
// are taken, since the entry has one id, type and stride; others are skipped with a warning.
void Shader::ReadBlocks(uint32_t aProgram, const std::string& aWhere, ShaderPass::Program& aOut) {
    GLint blocks = 0;
    glGetProgramiv(aProgram, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
    for (GLint b = 0; b < blocks; ++b) {
        const GLuint index = static_cast<GLuint>(b);
        GLint members = 0, size = 0;
        glGetActiveUniformBlockiv(aProgram, index, GL_UNIFORM_BLOCK_ACTIVE_UNIFORMS, &members);
        glGetActiveUniformBlockiv(aProgram, index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        if (members != 1) {
            EngineLog::Warning(aWhere + ": uniform block " + std::to_string(b) +
                               " holds more than one member; it is left unset");
            continue;
        }
        GLint member = 0;
        glGetActiveUniformBlockiv(aProgram, index, GL_UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES, &member);
        const GLuint memberIndex = static_cast<GLuint>(member);
        char name[256];
        GLsizei length = 0;
        GLint count = 0;
        GLenum type = 0;
        glGetActiveUniform(aProgram, memberIndex, sizeof name, &length, &count, &type, name);
        std::string n(name, static_cast<size_t>(length));
        // Cuts the name to the bare member, so a block member reported as "Bones._Matrices[0]"
        // gets the id of "_Matrices".
        if (const auto dot = n.rfind('.'); dot != std::string::npos) n.erase(0, dot + 1);
        if (const auto bracket = n.find('['); bracket != std::string::npos) n.resize(bracket);
        GLint stride = 0;
        glGetActiveUniformsiv(aProgram, 1, &memberIndex, GL_UNIFORM_ARRAY_STRIDE, &stride);
        ShaderPass::Block info;
        info.id = PropertyToID(n);
        info.index = index;
        info.size = size;
        info.type = type;
        // GL reports stride 0 for a member that is not an array; 16 bytes, one vec4, stands in for
        // it.
        info.stride = stride > 0 ? stride : 16;
        // Binding point and block index are made equal, so a buffer bound at info.index feeds this
        // block.
        glUniformBlockBinding(aProgram, index, index);
        aOut.blocks.push_back(info);
    }
}

// Deletes programs only if the device that made them is still open; otherwise the ids are simply
// forgotten. Failed variants have id 0 and need no delete, but clearing them too means they are
// tried again at the next GetProgram.
void Shader::FreePrograms() {
    for (auto& pass : mPasses) {
        const bool ours = pass.generation == GraphicsDevice::Generation() && GraphicsDevice::IsOpen();
        for (auto& [key, program] : pass.programs) {
            if (!ours || !program.id) continue;
            glDeleteProgram(program.id);
            GpuObjects::Deleted(GpuObjectKind::Program);
        }
        pass.programs.clear();
    }
}

std::string Shader::ToString() const { return Object::ToString() + " '" + mName + "'"; }

// The sheet behind all the SetGlobal and GetGlobal calls below. The reference is live, so changes
// through it take effect directly.
PropertySheet& Shader::Globals() { return Lib().globals; }
const std::set<std::string>& Shader::GlobalKeywords() { return Lib().globalKeywords; }

void Shader::SetGlobalFloat(const std::string& aName, float aValue) { Globals().SetFloat(PropertyToID(aName), aValue); }
// Skips the lock and name lookup of the overload above; callers that set a value often can keep
// the id from PropertyToID.
void Shader::SetGlobalFloat(int aId, float aValue) { Globals().SetFloat(aId, aValue); }
void Shader::SetGlobalInt(const std::string& aName, int aValue) {
    // Integers share the float slot, so GetGlobalFloat reads them back. Beyond 16777216 a float no
    // longer holds every whole number.
    Globals().SetFloat(PropertyToID(aName), static_cast<float>(aValue));
}
void Shader::SetGlobalVector(const std::string& aName, const Vector4& aValue) {
    Globals().SetVector(PropertyToID(aName), aValue);
}
void Shader::SetGlobalVector(int aId, const Vector4& aValue) { Globals().SetVector(aId, aValue); }
void Shader::SetGlobalColor(const std::string& aName, const Color& aValue) {
    // A colour is kept as a vector, so SetGlobalVector and SetGlobalColor under one name overwrite
    // each other.
    Globals().SetVector(PropertyToID(aName), aValue.ToVector4());
}
void Shader::SetGlobalColor(int aId, const Color& aValue) { Globals().SetVector(aId, aValue.ToVector4()); }
void Shader::SetGlobalMatrix(const std::string& aName, const Matrix4x4& aValue) {
    Globals().SetMatrix(PropertyToID(aName), aValue);
}
void Shader::SetGlobalMatrix(int aId, const Matrix4x4& aValue) { Globals().SetMatrix(aId, aValue); }
void Shader::SetGlobalTexture(const std::string& aName, const std::shared_ptr<Texture>& aTexture) {
    Globals().SetTexture(PropertyToID(aName), aTexture);
}
void Shader::SetGlobalTexture(int aId, const std::shared_ptr<Texture>& aTexture) {
    Globals().SetTexture(aId, aTexture);
}
void Shader::SetGlobalFloatArray(const std::string& aName, const std::vector<float>& aValues) {
    Globals().SetFloatArray(PropertyToID(aName), aValues);
}
void Shader::SetGlobalVectorArray(const std::string& aName, const std::vector<Vector4>& aValues) {
    Globals().SetVectorArray(PropertyToID(aName), aValues);
}
void Shader::SetGlobalVectorArray(int aId, const std::vector<Vector4>& aValues) {
    Globals().SetVectorArray(aId, aValues);
}
// Reading by name also registers it: a name not seen before gets an id that it keeps.
float Shader::GetGlobalFloat(const std::string& aName) { return Globals().GetFloat(PropertyToID(aName)); }
Vector4 Shader::GetGlobalVector(const std::string& aName) { return Globals().GetVector(PropertyToID(aName)); }
Color Shader::GetGlobalColor(const std::string& aName) { return Color::FromVector4(GetGlobalVector(aName)); }
Matrix4x4 Shader::GetGlobalMatrix(const std::string& aName) { return Globals().GetMatrix(PropertyToID(aName)); }
std::shared_ptr<Texture> Shader::GetGlobalTexture(const std::string& aName) {
    return Globals().GetTexture(PropertyToID(aName));
}
// Takes effect at the next GetProgram, in shaders that declare the keyword. It is a set, not a
// count: one DisableKeyword undoes any number of enables.
void Shader::EnableKeyword(const std::string& aKeyword) { Lib().globalKeywords.insert(aKeyword); }
void Shader::DisableKeyword(const std::string& aKeyword) { Lib().globalKeywords.erase(aKeyword); }
bool Shader::IsKeywordEnabled(const std::string& aKeyword) { return Lib().globalKeywords.count(aKeyword) > 0; }

}  // namespace Engine
