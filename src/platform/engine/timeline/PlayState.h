#pragma once

namespace Engine {

enum class PlayState { Paused, Playing };

}  // namespace Engine
