/*
 * Turns an attachment's placement and texture region into the four positions and four texture
 * coordinates of one quad, both in the same corner order so they can be paired by index.
 */
#include "platform/skeleton/Attachment.h"

#include <cmath>
#include <numbers>

#include "platform/engine/render/Texture2D.h"
#include "platform/skeleton/Bone.h"

namespace Skeleton {

Attachment::Attachment(std::string aName, std::shared_ptr<Engine::Texture2D> aTexture, const Engine::Rect& aRegion)
    : mName(std::move(aName)), mTexture(std::move(aTexture)), mRegion(aRegion) {}

// The offset is added after rotation, so the rectangle turns about its own centre. With width 2,
// height 1, rotation 90 and an identity bone, the bottom-left corner (-1, -0.5) lands at (0.5,
// -1).
void Attachment::ComputeCorners(const Bone& aBone, float aCorners[8]) const {
    const float radians = rotation * std::numbers::pi_v<float> / 180;
    const float cosR = std::cos(radians), sinR = std::sin(radians);
    const float hw = width * scaleX / 2, hh = height * scaleY / 2;
    const float local[8] = {-hw, -hh, -hw, hh, hw, hh, hw, -hh};
    for (int i = 0; i < 4; ++i) {
        const float lx = local[i * 2], ly = local[i * 2 + 1];
        const float bx = x + lx * cosR - ly * sinR;
        const float by = y + lx * sinR + ly * cosR;
        aCorners[i * 2] = aBone.a * bx + aBone.b * by + aBone.worldX;
        aCorners[i * 2 + 1] = aBone.c * bx + aBone.d * by + aBone.worldY;
    }
}

void Attachment::ComputeUvs(float aUvs[8]) const {
    const float tw = mTexture ? static_cast<float>(mTexture->Width()) : 1;
    const float th = mTexture ? static_cast<float>(mTexture->Height()) : 1;
    // A region at (64, 32) sized 64x32 in a 256x128 texture gives u 0.25 to 0.5 and v 0.25 to 0.5.
    const float u0 = mRegion.x / tw, v0 = mRegion.y / th;
    const float u1 = (mRegion.x + mRegion.width) / tw, v1 = (mRegion.y + mRegion.height) / th;
    const float uvs[8] = {u0, v0, u0, v1, u1, v1, u1, v0};
    for (int i = 0; i < 8; ++i) aUvs[i] = uvs[i];
}

}  // namespace Skeleton
