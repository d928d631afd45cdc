#pragma once

#include <string>

#include "base/Markers.h"
#include "base/Object.h"

namespace Quorvalin::Game {

/// Settings section ViewConf. Only the settings file sets it.
class ViewConfig : public Engine::Object {
public:
    /// Default empty.
    QV_PROPERTY std::string FontName() const { return mFontName; }

private:
    std::string mFontName;
};

}  // namespace Quorvalin::Game
