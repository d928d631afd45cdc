/*
 * Turns a sprite into a four-vertex mesh and a property sheet carrying its texture. The setters
 * only raise a shared dirty flag; PrepareDraw then refreshes both, so it has to run before the
 * mesh and sheet are used for a draw.
 */
#include "platform/engine/render/SpriteRenderer.h"

#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"

namespace Engine {
namespace {

std::shared_ptr<Material> DefaultMaterial() {
    // Held weakly, so the material lives only while something else owns it; once it is gone or
    // destroyed, the next call makes another. A missing shader caches nothing, and the next call
    // looks again.
    static std::weak_ptr<Material> shared;
    auto material = shared.lock();
    if (!material || material->IsDestroyed()) {
        auto shader = Shader::Find("Sprites/Default");
        if (!shader) return nullptr;
        material = std::make_shared<Material>(shader);
        material->Name("Sprites-Default");
        shared = material;
    }
    return material;
}

}  // namespace

SpriteRenderer::SpriteRenderer() : mQuad(std::make_shared<Mesh>("sprite")) { SharedMaterial(DefaultMaterial()); }

void SpriteRenderer::Sprite(const std::shared_ptr<Engine::Sprite>& aSprite) {
    mSprite = aSprite;
    mDirty = true;
}

void SpriteRenderer::Color(const Engine::Color& aColor) {
    mColor = aColor;
    // The tint is stored in the quad's vertices, so a new colour needs a rebuild.
    mDirty = true;
}

void SpriteRenderer::FlipX(bool aFlip) {
    mFlipX = aFlip;
    mDirty = true;
}

void SpriteRenderer::FlipY(bool aFlip) {
    mFlipY = aFlip;
    mDirty = true;
}

Vector2 SpriteRenderer::Size() const {
    if (!mSprite) return {};
    const Engine::Bounds b = mSprite->Bounds();
    return Vector2(b.extents.x * 2, b.extents.y * 2);
}

Mesh* SpriteRenderer::DrawnMesh() const { return mSprite && mSprite->GetTexture() ? mQuad.get() : nullptr; }

void SpriteRenderer::PrepareDraw(const Camera&) {
    if (mDirty) Rebuild();
    // The sprite's texture goes over whatever the property block holds.
    if (mBlockVersion != BlockSheet().Version() || mDirty) {
        // Starting from an empty sheet drops values that have since left the property block. The
        // texture is set after the merge so that it wins.
        mDrawSheet.Clear();
        mDrawSheet.Merge(BlockSheet());
        static const int mainTex = Shader::PropertyToID("_MainTex");
        if (mSprite) mDrawSheet.SetTexture(mainTex, mSprite->GetTexture());
        mBlockVersion = BlockSheet().Version();
    }
    // Cleared last, because the sheet's condition above reads the flag after Rebuild.
    mDirty = false;
}

void SpriteRenderer::Rebuild() {
    // The old quad stays as it was, but DrawnMesh returns null in these same cases.
    if (!mSprite || !mSprite->GetTexture()) return;
    const Engine::Rect r = mSprite->Rect();
    const float ppu = mSprite->PixelsPerUnit();
    // Edges are measured from the pivot. A 200-pixel width with pivot x 50 at 100 pixels per unit
    // spans -0.5 to 1.5; FlipX makes that 0.5 to -1.5.
    float left = -mSprite->Pivot().x / ppu, bottom = -mSprite->Pivot().y / ppu;
    float right = left + r.width / ppu, top = bottom + r.height / ppu;
    // A flip mirrors the corners about the pivot; each keeps its texture coordinate.
    if (mFlipX) left = -left, right = -right;
    if (mFlipY) bottom = -bottom, top = -top;
    const float tw = static_cast<float>(mSprite->GetTexture()->Width());
    const float th = static_cast<float>(mSprite->GetTexture()->Height());
    // Pixels become fractions of the texture: x 64 with width 32 in a 256-pixel texture gives u
    // from 0.25 to 0.375.
    const float u0 = r.x / tw, v0 = r.y / th, u1 = (r.x + r.width) / tw, v1 = (r.y + r.height) / th;
    mQuad->Clear();
    mQuad->Vertices({{left, bottom, 0}, {left, top, 0}, {right, top, 0}, {right, bottom, 0}});
    mQuad->Uv({{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
    mQuad->Colors(std::vector<Engine::Color>(4, mColor));
    // Both triangles share the diagonal from vertex 0 to vertex 2, so the indices depend on the
    // corner order above.
    mQuad->Triangles({0, 1, 2, 0, 2, 3});
}

// The geometry it made is its own: its GPU buffers go with it.
void SpriteRenderer::OnDestroyed() {
    if (mQuad) mQuad->Destroy();
}

}  // namespace Engine
