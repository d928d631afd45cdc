#pragma once

#include <string>

#include "base/Object.h"

namespace Quorvalin::Game {

/// Settings section GuiConfig: the UI toolkit manager.
class GuiConfig : public Engine::Object {
public:
    std::string UIPathForEditor;
    std::string I18NPathForEditor;
    bool UseBundle = false;
};

}  // namespace Quorvalin::Game
