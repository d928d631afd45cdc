/*
 * Works in two passes over the direct children that have a sprite renderer. The first stores each
 * sprite's rectangle and grows the common bounds; the second writes the materials, which has to
 * wait until the bounds are complete.
 */
#include "host/effects/scene/SpriteUVPassAqua.h"

#include <algorithm>

#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Art {

void SpriteUVPassAqua::OnFirstFrame() {
    auto* transform = GetTransform();
    if (!transform) return;
    // Starts inverted at plus and minus 2^31, so the first sprite replaces all four limits.
    // Without sprites the second loop has nothing to write.
    float minX = 2147483648.0f, minY = 2147483648.0f, maxX = -2147483648.0f, maxY = -2147483648.0f;
    for (int i = 0; i < transform->ChildCount(); ++i) {
        auto* child = transform->GetChild(i);
        auto object = child ? child->Owner() : nullptr;
        auto sprite = object ? object->Get<Engine::SpriteRenderer>() : nullptr;
        if (!sprite) continue;
        const Engine::Vector3 p = child->Position();
        const Engine::Vector2 size = sprite->Size();
        // The position is taken as the centre: a sprite at (3, 1) of size (2, 4) covers x 2 to 4
        // and y -1 to 3.
        const Engine::Rect rect(p.x - size.x / 2, p.y - size.y / 2, size.x, size.y);
        transRectDict[sprite] = rect;
        minX = std::min(minX, rect.xMin());
        minY = std::min(minY, rect.yMin());
        maxX = std::max(maxX, rect.xMax());
        maxY = std::max(maxY, rect.yMax());
    }
    maxRect = Engine::Rect::MinMaxRect(minX, minY, maxX, maxY);
    for (const auto& [sprite, rect] : transRectDict) {
        if (auto mat = sprite->SharedMaterial()) {
            mat->SetVector("_maxRect", {maxRect.width / 2, maxRect.height / 2, 1, 0});
            material = mat;
        }
    }
}

}  // namespace Quorvalin::Art
