#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"

namespace Engine {

/// A module of code in the process: the program itself or a shared library that it loaded.
class Assembly : public Object {
public:
    /// Name of the module that holds the game's host code: the program's own.
    static std::string GameAssemblyName();
    /// Name of the editor's module, which a player never loads.
    static inline const std::string EditorAssemblyName = "quorvalin-editor";

    Assembly(std::string aName, std::string aLocation);

    /// The module's file name without a "lib" prefix and without its extensions ("native" for
    /// libnative.so).
    QV_PROPERTY const std::string& Name() const { return mName; }
    /// Full path of the module's file.
    QV_PROPERTY const std::string& Location() const { return mLocation; }

    /// Every module loaded now, the program first. Any thread.
    static std::vector<std::shared_ptr<Assembly>> GetLoaded();

private:
    std::string mName;
    std::string mLocation;
};

}  // namespace Engine
