#pragma once

#include <cstdint>

namespace Sound {

/// Where the sound engine's samples go.
enum class SoundOutput : int32_t {
    /// The system's default sound device; Silent when none opens.
    Device = 0,
    /// Rendered and dropped, as much as each frame's real time lasts: sounds play and end on time.
    Silent = 1,
    /// Rendered only by SoundEngine::RenderSamples, which hands the samples to the caller.
    Capture = 2,
};

}  // namespace Sound
