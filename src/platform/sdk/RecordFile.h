#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace DesktopSdk {

/// Appends records to a file of JSON lines, one object per line.
///
/// Each line gets "time" (UTC, ISO 8601 with milliseconds) before the record's own members and is
/// written with one append, so lines from several threads and processes never tear. The file is
/// opened for each line: it may be moved or removed between records. Any thread.
class RecordFile {
public:
    /// An empty path drops every record.
    explicit RecordFile(std::string aPath = "") : mPath(std::move(aPath)) {}

    const std::string& Path() const { return mPath; }
    /// Writes `aRecord` (an object) as one line. False when the file cannot be written or the path is empty.
    bool Append(const nlohmann::json& aRecord) const;

private:
    std::string mPath;
};

}  // namespace DesktopSdk
