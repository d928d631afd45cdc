#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/Markers.h"
#include "base/TypeInfo.h"
#include "base/Variant.h"
#include "host/core/settings/INIHelper.h"

namespace Quorvalin::Framework::Config {

/// Binds a parsed settings file onto an object through the type registry.
///
/// A section names a member path below the object ("Net.Retry": the property Net, then its
/// property Retry), the object itself ("Default"), or a registered static class ("static Log").
/// Each entry then sets the property or field of its name, public or not, instance or static; a
/// read-only property is written through its backing field m<Name>. Anything that does not fit is
/// logged and skipped; the rest binds. Main thread only.
class INIHelperExtend : public INIHelper {
public:
    static const std::string STATIC_PREFIX;

    /// Text to the value of a member of this shape; nothing when the text does not parse.
    using Converter = std::function<std::optional<Engine::Variant>(const std::string&, const Engine::TypeShape&)>;
    /// A static class registered by name, or null.
    using TypeLookup = std::function<const Engine::TypeInfo*(const std::string&)>;

    INIHelperExtend(const std::string& aINIFile, bool aInApk) : INIHelper(aINIFile, aInApk) {}

    /// Binds every section, in file order, onto `aObj` (of type `aObjType`) or a static class.
    QV_NO_SCRIPT void DeserializeObject(Engine::Object& aObj, const Engine::TypeInfo& aObjType,
                                        const Converter& aConverter, const TypeLookup& aTypeLookup) const;
};

}  // namespace Quorvalin::Framework::Config
