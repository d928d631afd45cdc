/*
 * Keeps the fog settings in one static record and copies them into the global shader properties.
 * The setters only change the record; shaders see new values after the next ApplyGlobals.
 */
#include "platform/engine/render/RenderSettings.h"

#include "base/Vector4.h"
#include "platform/engine/render/Shader.h"

namespace Engine {
namespace {

struct Fog {
    bool on = false;
    Color color{0.5f, 0.5f, 0.5f, 1};
    float density = 0.01f;
    Engine::FogMode mode = Engine::FogMode::ExponentialSquared;
    float start = 0;
    float end = 300;
};

// Made on first use, so the defaults are in place even for a caller that runs during static
// initialisation.
Fog& Settings() {
    static Fog fog;
    return fog;
}

}  // namespace

bool RenderSettings::Fog() { return Settings().on; }
void RenderSettings::Fog(bool aOn) { Settings().on = aOn; }
Color RenderSettings::FogColor() { return Settings().color; }
void RenderSettings::FogColor(const Color& aColor) { Settings().color = aColor; }
float RenderSettings::FogDensity() { return Settings().density; }
void RenderSettings::FogDensity(float aDensity) { Settings().density = aDensity; }
FogMode RenderSettings::FogMode() { return Settings().mode; }
// Inside the class, FogMode names the accessors, so the parameter's type needs the namespace in
// front.
void RenderSettings::FogMode(Engine::FogMode aMode) { Settings().mode = aMode; }
float RenderSettings::FogStartDistance() { return Settings().start; }
void RenderSettings::FogStartDistance(float aDistance) { Settings().start = aDistance; }
float RenderSettings::FogEndDistance() { return Settings().end; }
void RenderSettings::FogEndDistance(float aDistance) { Settings().end = aDistance; }

void RenderSettings::ApplyGlobals() {
    // The ids are looked up once, on the first call, and kept for later frames.
    static const int color = Shader::PropertyToID("_FogColor");
    static const int params = Shader::PropertyToID("_FogParams");
    const auto& fog = Settings();
    // Turning fog off changes only the mode sent: with the defaults the vector is (0, 0.01, 0,
    // 300), and the stored mode returns when fog is turned on again.
    const float mode = fog.on ? static_cast<float>(static_cast<int>(fog.mode)) : 0.0f;
    const Vector4 value(mode, fog.density, fog.start, fog.end);
    // Unchanged values are not written again, so the globals keep their version from frame to frame.
    if (Shader::Globals().GetVector(params) != value) Shader::SetGlobalVector(params, value);
    // Compared apart from the parameters, so a change of colour alone writes only the colour.
    if (Shader::Globals().GetVector(color) != fog.color.ToVector4()) Shader::SetGlobalColor(color, fog.color);
}

}  // namespace Engine
