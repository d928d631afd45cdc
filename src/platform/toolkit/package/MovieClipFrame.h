#pragma once

#include <memory>

#include "base/Object.h"

namespace Toolkit {

class NTexture;

/// One frame of a movie clip.
class MovieClipFrame : public Engine::Object {
public:
    /// Seconds the frame shows beyond the clip's interval.
    float addDelay = 0;
    std::shared_ptr<NTexture> texture;
};

}  // namespace Toolkit
