#pragma once

#include <string>
#include <vector>

#include "base/Markers.h"

namespace Engine {

/// The named sorting layers of transparent renderers, from the back to the front.
///
/// "Default" always exists, with id 0. A layer's id never changes; its value is its place in the
/// order, which is what sorting compares. Main thread only.
class SortingLayer {
public:
    /// Sets the order from the back: known names keep their ids, new ones get new ids, "Default" is
    /// placed first when the list leaves it out. Renderers on a layer left out sort as "Default".
    static void Define(const std::vector<std::string>& aNames);
    /// The names from the back.
    QV_PROPERTY static std::vector<std::string> Names();
    /// The id of a named layer; 0 ("Default") with a warning for a name that is not a layer.
    static int NameToID(const std::string& aName);
    /// The name of an id; empty when no layer has it.
    static std::string IDToName(int aId);
    static bool IsValid(int aId);
    /// The place of a layer in the order, with "Default" at its own place; an unknown id sorts as "Default".
    static int GetLayerValueFromID(int aId);
};

}  // namespace Engine
