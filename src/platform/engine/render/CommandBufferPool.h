#pragma once

#include <memory>
#include <string>

#include "platform/engine/render/CommandBuffer.h"

namespace Engine {

/// Command buffers to reuse: Get hands out a cleared one (made when none is free), Release clears it and
/// takes it back. Main thread only.
class CommandBufferPool {
public:
    static std::shared_ptr<CommandBuffer> Get(const std::string& aName = "");
    /// Anything that did not come from Get, or came back already, is ignored.
    static void Release(const std::shared_ptr<CommandBuffer>& aBuffer);
    /// Buffers made by the pool, handed out or not.
    QV_PROPERTY static int Count();
};

}  // namespace Engine
