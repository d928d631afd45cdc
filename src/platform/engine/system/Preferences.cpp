/*
 * Keeps typed values by key in one process-wide map and carries them to and from a JSON file. The
 * typed setters and getters go through the Set and Get templates, which lock the shared store, and
 * each real change marks it dirty. Open picks the path and replaces the map, so it has to come
 * before Save can write anything. Save copies the store out as text under the lock and does the
 * slow disk work without it, so other threads can go on reading and writing meanwhile.
 */
#include "platform/engine/system/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "platform/engine/core/EngineLog.h"

namespace Engine {
namespace {

constexpr const char* kFileName = "preferences.json";

using Value = std::variant<int, float, std::string>;

// The lock guards all the other fields. An empty path means that no folder was opened, and dirty
// means that the map has changes that no save has taken yet.
struct Store {
    std::mutex lock;
    std::map<std::string, Value> values;
    std::string path;
    bool dirty = false;
};

Store& State() {
    static Store store;
    return store;
}

template <class T>
void Set(const std::string& aKey, T aValue) {
    auto& s = State();
    std::lock_guard guard(s.lock);
    s.values[aKey] = Value(std::move(aValue));
    s.dirty = true;
}

// A stored value of another type counts as missing, with no conversion: after SetInt("volume", 3),
// GetFloat("volume", 0.5) returns 0.5. The result is a copy, so it stays valid once the lock is
// released.
template <class T>
T Get(const std::string& aKey, const T& aDefault) {
    auto& s = State();
    std::lock_guard guard(s.lock);
    auto it = s.values.find(aKey);
    if (it == s.values.end() || !std::holds_alternative<T>(it->second)) return aDefault;
    return std::get<T>(it->second);
}

// Each entry records its type because a JSON number alone cannot tell an int from a float when the
// file is loaded again.
nlohmann::json ToJson(const std::map<std::string, Value>& aValues) {
    auto entries = nlohmann::json::array();
    for (const auto& [key, value] : aValues) {
        nlohmann::json entry{{"key", key}};
        if (const int* i = std::get_if<int>(&value)) {
            entry["type"] = "int";
            entry["value"] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            entry["type"] = "float";
            entry["value"] = *f;
        } else {
            entry["type"] = "string";
            entry["value"] = std::get<std::string>(value);
        }
        entries.push_back(std::move(entry));
    }
    return {{"version", 1}, {"entries", entries}};
}

// One bad entry rejects the whole document. Entries before it are already in aOut by then, so the
// caller must discard the map on false. When a key occurs twice, the later entry wins.
bool FromJson(const nlohmann::json& aDocument, std::map<std::string, Value>& aOut) {
    if (!aDocument.is_object() || !aDocument.contains("entries") || !aDocument["entries"].is_array()) return false;
    for (const auto& entry : aDocument["entries"]) {
        if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() || !entry.contains("type") ||
            !entry.contains("value"))
            return false;
        const auto& type = entry["type"];
        const auto& value = entry["value"];
        const auto key = entry["key"].get<std::string>();
        // An int entry needs an integer number, while a float entry takes any number, so a 2 under
        // "float" loads as 2.0.
        if (type == "int" && value.is_number_integer())
            aOut[key] = value.get<int>();
        else if (type == "float" && value.is_number())
            aOut[key] = value.get<float>();
        else if (type == "string" && value.is_string())
            aOut[key] = value.get<std::string>();
        else
            return false;
    }
    return true;
}

bool WriteAll(int aFd, const std::string& aText) {
    size_t done = 0;
    // write may take only part of the text, so the loop goes on from the first unwritten byte; a
    // call interrupted by a signal is tried again.
    while (done < aText.size()) {
        ssize_t n = ::write(aFd, aText.data() + done, aText.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void Preferences::SetInt(const std::string& aKey, int aValue) { Set(aKey, aValue); }
int Preferences::GetInt(const std::string& aKey, int aDefault) { return Get(aKey, aDefault); }
void Preferences::SetFloat(const std::string& aKey, float aValue) { Set(aKey, aValue); }
float Preferences::GetFloat(const std::string& aKey, float aDefault) { return Get(aKey, aDefault); }
void Preferences::SetString(const std::string& aKey, const std::string& aValue) { Set(aKey, aValue); }
std::string Preferences::GetString(const std::string& aKey, const std::string& aDefault) { return Get(aKey, aDefault); }

bool Preferences::HasKey(const std::string& aKey) {
    auto& s = State();
    std::lock_guard guard(s.lock);
    return s.values.count(aKey) > 0;
}

void Preferences::DeleteKey(const std::string& aKey) {
    auto& s = State();
    std::lock_guard guard(s.lock);
    if (s.values.erase(aKey) > 0) s.dirty = true;
}

void Preferences::DeleteAll() {
    auto& s = State();
    std::lock_guard guard(s.lock);
    if (!s.values.empty()) s.dirty = true;
    s.values.clear();
}

bool Preferences::Save() {
    auto& s = State();
    std::string path, text;
    {
        std::lock_guard guard(s.lock);
        if (s.path.empty()) return false;
        if (!s.dirty) return true;
        path = s.path;
        text = ToJson(s.values).dump(1);
        // Cleared while the lock is still held, together with the copy. A change made during the
        // disk work sets it again, so the next Save writes that change.
        s.dirty = false;
    }
    // The temporary file sits beside the real one because rename replaces a file atomically only
    // within one file system.
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The data must reach the disk before the rename; otherwise a crash could leave the real name
    // on an incomplete file.
    bool ok = fd >= 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (ok) {
        // The rename itself reaches the disk with the folder's entry.
        const auto slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
        if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    if (!ok) {
        EngineLog::Error("preferences: cannot write " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        // The text taken above never reached the file, so the store is marked dirty again and a
        // later Save retries.
        std::lock_guard guard(s.lock);
        s.dirty = true;
    }
    return ok;
}

bool Preferences::Open(const std::string& aFolder) {
    auto& s = State();
    const std::string path = aFolder + "/" + kFileName;
    std::map<std::string, Value> values;
    bool ok = true;
    // A file that cannot be opened, as on a first run, is no failure: the store starts empty and
    // Open returns true.
    if (std::ifstream in(path, std::ios::binary); in) {
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, a syntax error comes back as a discarded value, which is
        // tested next.
        auto document = nlohmann::json::parse(text.str(), nullptr, false);
        if (document.is_discarded() || !FromJson(document, values)) {
            EngineLog::Warning("preferences: " + path + " is broken; starting empty");
            values.clear();
            ok = false;
        }
    }
    // Reading and parsing used only local data, so other threads see either the old store or the
    // complete new one.
    std::lock_guard guard(s.lock);
    s.path = path;
    s.values = std::move(values);
    s.dirty = false;
    return ok;
}

std::string Preferences::FilePath() {
    auto& s = State();
    std::lock_guard guard(s.lock);
    return s.path;
}

}  // namespace Engine
