#pragma once

#include <memory>
#include <string>

#include "platform/skeleton/SkeletonData.h"

namespace Quorvalin::Framework::Gui {

/// Skeleton files from the asset manager: the file `aKey` and its textures, each the ".png" of its
/// texture name in the file's folder. A data stays cached, with its assets counted, while anyone
/// holds it; the next load gives back the assets of data that nobody holds. Main thread.
class SkeletonAssets {
public:
    /// Null, with a fatal line naming the file and the fault, when it cannot be loaded or read.
    static std::shared_ptr<Skeleton::SkeletonData> Load(const std::string& aKey);
    /// Makes templates' skeleton components load their data through Load, and lets object wrappers
    /// pass the UI's alpha to a skeleton they host. Done by the skeletal widgets whenever they host a skeleton.
    static void Install();
    /// Forgets the cache and returns its assets (the environment reset).
    static void Clear();
};

}  // namespace Quorvalin::Framework::Gui
