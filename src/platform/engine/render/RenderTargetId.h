#pragma once

#include <cstdint>
#include <memory>

#include "base/Markers.h"

namespace Engine {

class RenderTexture;

/// Names what a command draws into or reads: the target of the camera being drawn, a render
/// texture, or a temporary texture held under a shader property id (CommandBuffer::GetTemporaryRT).
struct QV_NO_SCRIPT RenderTargetId {
    enum class Kind : uint8_t { Camera, Texture, Temporary };

    Kind kind = Kind::Camera;
    int nameId = 0;
    std::shared_ptr<RenderTexture> texture;

    static RenderTargetId CameraTarget() { return {}; }
    static RenderTargetId Of(const std::shared_ptr<RenderTexture>& aTexture) {
        return aTexture ? RenderTargetId{Kind::Texture, 0, aTexture} : RenderTargetId{};
    }
    static RenderTargetId Temporary(int aNameId) { return {Kind::Temporary, aNameId, nullptr}; }
    bool operator==(const RenderTargetId& aOther) const {
        return kind == aOther.kind && nameId == aOther.nameId && texture == aOther.texture;
    }
};

}  // namespace Engine
