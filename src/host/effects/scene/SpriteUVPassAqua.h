#pragma once

#include <map>
#include <memory>

#include "base/Rect.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::Art {

/// Gives the materials of a group of child sprites the half size of the group's bounding rectangle
/// ("_maxRect" = (width / 2, height / 2, 1, 0)), once, on its first frame. Main thread only.
class SpriteUVPassAqua : public Engine::Component {
public:
    /// Each direct child's sprite renderer and its world rectangle.
    QV_NO_SCRIPT std::map<std::shared_ptr<Engine::SpriteRenderer>, Engine::Rect> transRectDict;
    /// The rectangle bounding all of them.
    Engine::Rect maxRect;
    /// The last material written.
    std::shared_ptr<Engine::Material> material;

protected:
    void OnFirstFrame() override;
};

}  // namespace Quorvalin::Art
