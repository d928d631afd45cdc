#pragma once

#include "base/Color.h"
#include "base/Markers.h"
#include "platform/engine/render/FogMode.h"

namespace Engine {

/// The scene's fog, which every frame hands to shaders as the globals "_FogColor" (the colour) and
/// "_FogParams" (mode, or 0 while fog is off; density; start; end). Stock shaders mix it in by the
/// depth in front of the camera, through MixFog, which every shader can call. Main thread only.
class RenderSettings {
public:
    /// Default false.
    QV_PROPERTY static bool Fog();
    QV_PROPERTY static void Fog(bool aOn);
    /// Default (0.5, 0.5, 0.5, 1).
    QV_PROPERTY static Color FogColor();
    QV_PROPERTY static void FogColor(const Color& aColor);
    /// Used by the exponential modes. Default 0.01.
    QV_PROPERTY static float FogDensity();
    QV_PROPERTY static void FogDensity(float aDensity);
    /// Default ExponentialSquared.
    QV_PROPERTY static Engine::FogMode FogMode();
    QV_PROPERTY static void FogMode(Engine::FogMode aMode);
    /// World units from the camera, used by Linear. Defaults 0 and 300.
    QV_PROPERTY static float FogStartDistance();
    QV_PROPERTY static void FogStartDistance(float aDistance);
    QV_PROPERTY static float FogEndDistance();
    QV_PROPERTY static void FogEndDistance(float aDistance);

    /// Writes the fog globals (the renderer calls it at the start of every frame).
    QV_NO_SCRIPT static void ApplyGlobals();
};

}  // namespace Engine
