#pragma once

#include <memory>
#include <string>

#include "platform/engine/canvas/Font.h"

namespace Toolkit {

/// The font cache: fonts of packages and of the game by name. Main thread only.
class FontManager {
public:
    /// Registers `aFont` under `aName` (replacing one of that name); a null font is ignored.
    static void RegisterFont(const std::shared_ptr<Engine::Font>& aFont, const std::string& aName);
    /// The font of that name, else the default font.
    static std::shared_ptr<Engine::Font> GetFont(const std::string& aName);
    static bool HasFont(const std::string& aName);
    /// Forgets every registered font.
    static void Clear();
};

}  // namespace Toolkit
