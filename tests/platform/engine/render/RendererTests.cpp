// Sprite, trail and blend-shape renderers, sorting layers and scene fog, read back as pixels.
#include "RenderFixture.h"

namespace Engine {
namespace {}  // namespace
}  // namespace Engine
