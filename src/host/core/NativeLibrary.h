#pragma once

#include <string>

#include "base/Markers.h"

namespace Quorvalin::Framework {

/// The shared library "native", loaded by name on the first entry that is bound, and its entries.
///
/// It is looked for beside the running program, in "../lib" from there, and then by the system's own
/// search. Any thread.
class QV_NO_SCRIPT NativeLibrary {
public:
    /// The address of entry `aName`. Throws Engine::Error naming the library or the entry when either is
    /// missing; a later call tries again.
    static void* Entry(const char* aName);

    /// Binds an entry by name on the first call of a call site and keeps its address, e.g.
    /// `static auto* const open = NativeLibrary::Bind<int32_t(const char*)>("OpenLocalFile");`
    template <class F>
    static F* Bind(const char* aName) {
        return reinterpret_cast<F*>(Entry(aName));
    }

    /// Whether the library has been loaded in this process.
    static bool Loaded();
};

}  // namespace Quorvalin::Framework
