/*
 * Keeps fonts in one map by name and hands out the default font in place of one that is unknown or
 * destroyed.
 */
#include "platform/toolkit/package/FontManager.h"

#include <map>

#include "platform/engine/canvas/Font.h"

namespace Toolkit {
namespace {

std::map<std::string, std::shared_ptr<Engine::Font>>& Fonts() {
    static std::map<std::string, std::shared_ptr<Engine::Font>> fonts;
    return fonts;
}

}  // namespace

void FontManager::RegisterFont(const std::shared_ptr<Engine::Font>& aFont, const std::string& aName) {
    if (aFont) Fonts()[aName] = aFont;
}

std::shared_ptr<Engine::Font> FontManager::GetFont(const std::string& aName) {
    const auto it = Fonts().find(aName);
    // A destroyed font stays in the map, so HasFont still answers true for a name that gets the
    // default font here.
    if (it != Fonts().end() && !it->second->IsDestroyed()) return it->second;
    return Engine::Font::Default();
}

bool FontManager::HasFont(const std::string& aName) { return Fonts().count(aName) != 0; }

void FontManager::Clear() { Fonts().clear(); }

}  // namespace Toolkit
