#pragma once

#include "platform/engine/scene/Component.h"

namespace Engine {

/// Clips what is drawn below its object to the object's rectangle, with no graphic of its own; the
/// pointer reaches what is below only inside it. Main thread only.
class RectMask2D : public Component {};

}  // namespace Engine
