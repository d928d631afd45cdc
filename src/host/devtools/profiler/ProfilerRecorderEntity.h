#pragma once

#include <string>

#include "base/Markers.h"
#include "platform/engine/system/ProfilerCategory.h"
#include "platform/engine/system/ProfilerRecorder.h"

namespace Quorvalin::Tools {

/// One profiler counter that an inspector asks for.
struct ProfilerRecorderEntity {
    Engine::ProfilerCategory Category = Engine::ProfilerCategory::Render;
    std::string Name;

    /// The category's name, "_" and the counter's name, e.g. "Memory_System Used Memory".
    QV_PROPERTY std::string Key() const { return Engine::ProfilerRecorder::CategoryName(Category) + "_" + Name; }
};

}  // namespace Quorvalin::Tools
