#pragma once

#include <memory>
#include <string>

#include "base/Color.h"
#include "base/Markers.h"
#include "base/Object.h"
#include "base/Rect.h"
#include "platform/engine/render/Texture2D.h"

namespace Skeleton {

class Bone;

/// A textured rectangle carried by a slot: a region of a texture drawn at an offset from the slot's
/// bone. Immutable once read; shared by every skeleton of one data. Any thread may read it.
class Attachment : public Engine::Object {
public:
    QV_NO_SCRIPT Attachment(std::string aName, std::shared_ptr<Engine::Texture2D> aTexture,
                            const Engine::Rect& aRegion);

    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY std::shared_ptr<Engine::Texture2D> Texture() const { return mTexture; }
    /// In pixels of the texture, from its bottom-left corner.
    QV_PROPERTY Engine::Rect Region() const { return mRegion; }
    /// Placement in the bone's space: offset in world units, rotation in degrees, scale, and the
    /// rectangle's size in world units.
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
    float width = 1;
    float height = 1;
    Engine::Color color = Engine::Color::White();

    /// The four corners (bottom-left, top-left, top-right, bottom-right) placed by `aBone`'s world
    /// transform, as x, y pairs.
    QV_NO_SCRIPT void ComputeCorners(const Bone& aBone, float aCorners[8]) const;
    /// Texture coordinates of the same corners, as u, v pairs.
    QV_NO_SCRIPT void ComputeUvs(float aUvs[8]) const;

private:
    std::string mName;
    std::shared_ptr<Engine::Texture2D> mTexture;
    Engine::Rect mRegion;
};

}  // namespace Skeleton
