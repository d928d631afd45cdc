#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/TypeInfo.h"
#include "base/Variant.h"
#include "host/core/util/Singleton.h"

namespace Quorvalin::Framework::Config {

/// Reads a settings file onto an object, and knows the static classes that sections named
/// "static " + name bind onto.
///
/// Values convert by the member's type: bools from integers (0 is false), numbers with '.' as the
/// decimal point whatever the locale, enumerations from a member name or a number, vectors from
/// "x,y,z", rotations from Euler angles "x,y,z" in degrees, lists of texts split at ',', paths from
/// their text. A value that does not convert is logged and skipped. Main thread only.
class IniConfig : public Singleton<IniConfig> {
public:
    static constexpr char VALUE_SEP = ',';

    /// Registers (or replaces) the static class bound by sections named "static " + `aName`.
    void AddType(const std::string& aName, const Engine::TypeInfo& aType);
    /// Parses the file and binds it onto `aObj`; members the file does not name keep their values.
    void LoadIniConfig(Engine::Object& aObj, const std::string& aIniPath, bool aInApk);

private:
    std::optional<Engine::Variant> TypeConvert(const std::string& aStr, const Engine::TypeShape& aType) const;
    const Engine::TypeInfo* TypeLookup(const std::string& aName) const;

    std::map<std::string, const Engine::TypeInfo*> mTypeMap;
};

}  // namespace Quorvalin::Framework::Config
