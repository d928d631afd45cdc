#pragma once

#include <string>

#include "base/Markers.h"

namespace Engine {

/// A persisted store of ints, floats and texts by key, kept in "preferences.json" in a folder
/// (docs/formats/preferences.md).
///
/// A key holds one kind of value at a time; Set replaces the value and its kind, and a Get of
/// another kind returns the default. Changes live in memory until Save, which the application's
/// quit also runs. Any thread may call these.
class Preferences {
public:
    static void SetInt(const std::string& aKey, int aValue);
    static int GetInt(const std::string& aKey, int aDefault = 0);
    static void SetFloat(const std::string& aKey, float aValue);
    static float GetFloat(const std::string& aKey, float aDefault = 0);
    static void SetString(const std::string& aKey, const std::string& aValue);
    static std::string GetString(const std::string& aKey, const std::string& aDefault = "");
    static bool HasKey(const std::string& aKey);
    static void DeleteKey(const std::string& aKey);
    static void DeleteAll();

    /// Writes the store if it changed since the last load or save: a temporary file, flushed to
    /// disk, then renamed over the old one, so a crash leaves either. False, logged, on failure or
    /// when no folder was opened.
    static bool Save();

    /// Uses `aFolder` from now on and loads what it holds (an unreadable or broken file is logged
    /// and the store starts empty). Unsaved changes are dropped.
    QV_NO_SCRIPT static bool Open(const std::string& aFolder);
    /// The file in use; empty before Open.
    QV_NO_SCRIPT static std::string FilePath();
};

}  // namespace Engine
