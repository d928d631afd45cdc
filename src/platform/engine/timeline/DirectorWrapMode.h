#pragma once

namespace Engine {

/// What a director does at the end of its timeline.
enum class DirectorWrapMode {
    Hold,  ///< stays on the last frame, playing, until stopped
    Loop,  ///< starts over from 0
    None,  ///< stops: the graph is taken down and the time goes back to 0
};

}  // namespace Engine
