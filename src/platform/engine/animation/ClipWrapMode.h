#pragma once

namespace Engine {

/// What a clip does past its end.
enum class ClipWrapMode {
    Once,          ///< plays once and stops; the last pose stays
    Loop,          ///< starts over
    PingPong,      ///< runs back and forth
    ClampForever,  ///< keeps playing on its last pose
};

}  // namespace Engine
