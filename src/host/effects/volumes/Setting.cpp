/*
 * Copies fog values between this struct and the static render settings, either whole through
 * Collect and Apply or as a weighted blend. For a blend, MixValue is called once per source on a
 * zeroed Setting, and ApplyValue then divides by the sum of the weights used.
 */
#include "host/effects/volumes/Setting.h"

#include "platform/engine/render/RenderSettings.h"

namespace Quorvalin::Public {

void Setting::Collect() {
    fog = Engine::RenderSettings::Fog();
    fogColor = Engine::RenderSettings::FogColor();
    fogDensity = Engine::RenderSettings::FogDensity();
    fogMode = Engine::RenderSettings::FogMode();
    fogStartDistance = Engine::RenderSettings::FogStartDistance();
    fogEndDistance = Engine::RenderSettings::FogEndDistance();
}

void Setting::Apply() const {
    Engine::RenderSettings::Fog(fog);
    Engine::RenderSettings::FogColor(fogColor);
    Engine::RenderSettings::FogDensity(fogDensity);
    Engine::RenderSettings::FogMode(fogMode);
    Engine::RenderSettings::FogStartDistance(fogStartDistance);
    Engine::RenderSettings::FogEndDistance(fogEndDistance);
}

void Setting::MixValue(const Setting& other, float weight) {
    fogColor.r += other.fogColor.r * weight;
    fogColor.g += other.fogColor.g * weight;
    fogColor.b += other.fogColor.b * weight;
    fogColor.a += other.fogColor.a * weight;
    fogDensity += other.fogDensity * weight;
    fogStartDistance += other.fogStartDistance * weight;
    fogEndDistance += other.fogEndDistance * weight;
}

void Setting::ApplyValue(float weight) const {
    // Written as a negated comparison because a test for weight <= 0 would let NaN through to the
    // divisions.
    if (!(weight > 0)) return;
    // Density 0.02 mixed in at weight 0.25 is held as 0.005, and 0.005 / 0.25 writes 0.02 again.
    Engine::RenderSettings::FogColor(
        Engine::Color(fogColor.r / weight, fogColor.g / weight, fogColor.b / weight, fogColor.a / weight));
    Engine::RenderSettings::FogDensity(fogDensity / weight);
    Engine::RenderSettings::FogStartDistance(fogStartDistance / weight);
    Engine::RenderSettings::FogEndDistance(fogEndDistance / weight);
}

}  // namespace Quorvalin::Public
