#pragma once

namespace Engine {

/// What ParticleSystem::Stop does to particles already alive.
enum class ParticleStopMode {
    StopEmitting,          ///< they live out their lifetime
    StopEmittingAndClear,  ///< they vanish at once
};

}  // namespace Engine
