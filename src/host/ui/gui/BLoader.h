#pragma once

#include <memory>

#include "base/Delegate.h"
#include "platform/toolkit/widget/GLoader.h"

namespace Quorvalin::Framework::Gui {

class BLoader;
using ActionBLoader = Engine::Delegate<void(std::shared_ptr<BLoader>)>;

/// The loader widget of every package: external content (any url that is no package item) is
/// loaded and released by the scripts' two callbacks.
class BLoader : public Toolkit::GLoader {
public:
    /// Called with the loader when it needs external content; null: it shows nothing.
    static ActionBLoader TsLoadExternal;
    /// Called with the loader after it was disposed.
    static ActionBLoader TsDispose;

    void Dispose() override;
    /// Loads "ui://" + the current url as a package item.
    void LoadFromPackage();
    /// Forgets both script callbacks.
    static void Reset();

protected:
    void LoadExternal() override;
};

}  // namespace Quorvalin::Framework::Gui
