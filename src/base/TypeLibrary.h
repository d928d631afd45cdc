#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/Markers.h"

namespace Engine {

class TypeInfo;

/// Which library each registered type comes from: the source folder whose headers the type was
/// generated from, such as "host/devtools". The generated registration of every folder names its
/// own; types made from a schema at run time have none.
class QV_NO_SCRIPT TypeLibrary {
public:
    /// Records the library of these types; a type keeps the first library recorded for it. Called
    /// by generated code during static initialisation; returns true.
    static bool Set(std::initializer_list<const TypeInfo*> aTypes, const char* aLibrary);
    /// The type's library; empty when none was recorded. Any thread, once static initialisation is over.
    static std::string_view Of(const TypeInfo& aType);
};

}  // namespace Engine
