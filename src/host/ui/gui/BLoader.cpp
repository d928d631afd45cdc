/*
 * Passes a loader's external loading and its disposal to two static callbacks, shared by all
 * loaders, so Reset detaches them all at once.
 */
#include "host/ui/gui/BLoader.h"

namespace Quorvalin::Framework::Gui {

ActionBLoader BLoader::TsLoadExternal;
ActionBLoader BLoader::TsDispose;

void BLoader::LoadExternal() {
    if (TsLoadExternal) TsLoadExternal(std::static_pointer_cast<BLoader>(shared_from_this()));
}

void BLoader::Dispose() {
    // Keeps a repeated Dispose from reporting the same loader twice.
    if (IsDisposed()) return;
    Toolkit::GLoader::Dispose();
    if (TsDispose) TsDispose(std::static_pointer_cast<BLoader>(shared_from_this()));
}

void BLoader::LoadFromPackage() { LoadPackageItem("ui://" + Url()); }

void BLoader::Reset() {
    TsDispose = nullptr;
    TsLoadExternal = nullptr;
}

}  // namespace Quorvalin::Framework::Gui
