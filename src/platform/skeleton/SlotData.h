#pragma once

#include <string>

#include "base/Color.h"

namespace Skeleton {

/// The setup pose of one slot: the bone it hangs on, its tint and the attachment it shows.
struct SlotData {
    std::string name;
    /// Index of the bone in the skeleton's bone list.
    int bone = 0;
    Engine::Color color = Engine::Color::White();
    /// Empty shows nothing.
    std::string attachment;
};

}  // namespace Skeleton
