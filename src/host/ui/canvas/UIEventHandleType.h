#pragma once

namespace Quorvalin::Framework::UI {

/// What a control of a template opens.
enum class UIEventHandleType {
    NONE = 0,
    OPEN_ENTRANCE = 1,
    OPEN_FUNCTION = 2,
    OPEN_LAYERFUNCTION = 3,
    COUNT = 4,
};

}  // namespace Quorvalin::Framework::UI
