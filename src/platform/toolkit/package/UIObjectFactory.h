#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/Markers.h"

namespace Toolkit {

class GGraph;
class GLoader;
class GObject;

/// Makes the widgets of packages; the host may replace the loader and graph kinds by kinds of its
/// own derived from them.
class UIObjectFactory {
public:
    QV_NO_SCRIPT static void SetLoaderExtension(std::function<std::shared_ptr<GLoader>()> aCreator);
    QV_NO_SCRIPT static void SetGraphExtension(std::function<std::shared_ptr<GGraph>()> aCreator);
    /// A new widget of kind `aKind` ("image", "movieclip", "text", "input", "loader", "graph",
    /// "component", "button"); null for another kind.
    static std::shared_ptr<GObject> NewObject(const std::string& aKind);
    /// Back to the toolkit's own kinds.
    static void Clear();
};

}  // namespace Toolkit
