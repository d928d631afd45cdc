#pragma once

#include "platform/toolkit/widget/GGraph.h"

namespace Quorvalin::Framework::Gui {

/// A graph widget that hosts an object wrapper and lets its owner refresh one gear.
class BGraph : public Toolkit::GGraph {
public:
    /// Refreshes gear `index` (4 the colour gear, 5 the animation gear).
    void UpdateGoGear(int index) { UpdateGear(index); }
};

}  // namespace Quorvalin::Framework::Gui
