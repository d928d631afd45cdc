/*
 * Turns an object's rectangle, or a mesh set in its place, into coloured and textured triangles
 * for a canvas. PopulateMesh is the way in: it copies the custom mesh when there is one and
 * otherwise calls the virtual PopulateShape, which here ends in AddQuad. The vertices carry mColor
 * alone; the tint is kept apart, started by CrossFadeColor and moved on by calls to StepTint.
 */
#include "platform/engine/canvas/Graphic.h"

#include <algorithm>

#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"

namespace Engine {

void Graphic::OnCreated() {
    auto owner = Owner();
    if (owner && !owner->Get<Engine::RectTransform>()) owner->Add<Engine::RectTransform>();
}

std::shared_ptr<Texture> Graphic::MainTexture() const { return Texture2D::WhiteTexture(); }

// The search starts at the graphic's own object and passes over a canvas that is disabled or
// inactive, so an enabled one further up takes its place.
Engine::Canvas* Graphic::Canvas() const {
    auto owner = Owner();
    for (SceneObject* o = owner.get(); o; o = o->Parent())
        if (auto canvas = o->Get<Engine::Canvas>(); canvas && canvas->IsActiveAndEnabled()) return canvas.get();
    return nullptr;
}

Engine::RectTransform* Graphic::RectTransform() const {
    auto owner = Owner();
    return owner ? owner->Get<Engine::RectTransform>().get() : nullptr;
}

void Graphic::SetNativeSize() {
    Engine::RectTransform* rect = RectTransform();
    const float w = PreferredWidth(), h = PreferredHeight();
    if (!rect || w <= 0 || h <= 0) return;
    // With both anchors in one place the parent's size adds nothing, so the size delta set next is
    // the whole size.
    rect->AnchorMax(rect->AnchorMin());
    rect->SizeDelta(Vector2(w, h));
}

void Graphic::CrossFadeColor(const Engine::Color& aTarget, float aDuration, bool aIgnoreTimeScale, bool aUseAlpha) {
    Engine::Color target = aTarget;
    if (!aUseAlpha) target.a = mTint.a;
    // Starting from the tint of this moment keeps a fade that interrupts another from jumping.
    mTintFrom = mTint;
    mTintTo = target;
    mTintElapsed = 0;
    mTintDuration = std::max(0.0f, aDuration);
    mTintUnscaled = aIgnoreTimeScale;
    if (mTintDuration == 0) mTint = target;
}

void Graphic::StepTint(float aScaledDelta, float aUnscaledDelta) {
    if (mTint == mTintTo) return;
    mTintElapsed += mTintUnscaled ? aUnscaledDelta : aScaledDelta;
    // Half a second into a 2 second fade gives t = 0.25; the test for a zero duration avoids
    // dividing by it.
    const float t = mTintDuration > 0 ? std::clamp(mTintElapsed / mTintDuration, 0.0f, 1.0f) : 1.0f;
    mTint = Engine::Color::Lerp(mTintFrom, mTintTo, t);
    // Lands exactly on the target, so that rounding in Lerp cannot keep the equality test above
    // from ending the fade.
    if (t >= 1) mTint = mTintTo;
}

void Graphic::AddQuad(std::vector<UIVertex>& aVertices, std::vector<int>& aIndices, const Rect& aRect,
                      const Engine::Color& aColor, const Rect& aUv) {
    // Indices count from the vertices already in the list. With 4 there before, this quad adds 4,
    // 5, 6, 4, 6, 7.
    const int base = static_cast<int>(aVertices.size());
    const float x0 = aRect.x, y0 = aRect.y, x1 = aRect.x + aRect.width, y1 = aRect.y + aRect.height;
    const float u0 = aUv.x, v0 = aUv.y, u1 = aUv.x + aUv.width, v1 = aUv.y + aUv.height;
    aVertices.push_back({Vector3(x0, y0, 0), aColor, Vector2(u0, v0)});
    aVertices.push_back({Vector3(x0, y1, 0), aColor, Vector2(u0, v1)});
    aVertices.push_back({Vector3(x1, y1, 0), aColor, Vector2(u1, v1)});
    aVertices.push_back({Vector3(x1, y0, 0), aColor, Vector2(u1, v0)});
    for (int i : {0, 1, 2, 0, 2, 3}) aIndices.push_back(base + i);
}

void Graphic::PopulateMesh(std::vector<UIVertex>& aVertices, std::vector<int>& aIndices) {
    if (!mCustomMesh) return PopulateShape(aVertices, aIndices);
    // A destroyed mesh that is still set draws nothing; the graphic does not go back to its own
    // shape.
    if (mCustomMesh->IsDestroyed()) return;
    const auto positions = mCustomMesh->Vertices();
    const auto uv = mCustomMesh->Uv();
    const auto colors = mCustomMesh->Colors();
    const int base = static_cast<int>(aVertices.size());
    // The colour and uv lists may be shorter than the positions: a vertex past their end gets
    // mColor alone and uv (0, 0).
    for (size_t i = 0; i < positions.size(); ++i)
        aVertices.push_back(
            {positions[i], i < colors.size() ? colors[i] * mColor : mColor, i < uv.size() ? uv[i] : Vector2(0, 0)});
    for (int sub = 0; sub < mCustomMesh->SubMeshCount(); ++sub)
        if (mCustomMesh->GetTopology(sub) == MeshTopology::Triangles)
            for (int index : mCustomMesh->GetIndices(sub)) aIndices.push_back(base + index);
}

void Graphic::PopulateShape(std::vector<UIVertex>& aVertices, std::vector<int>& aIndices) {
    if (const Engine::RectTransform* rect = RectTransform())
        AddQuad(aVertices, aIndices, rect->Rect(), mColor, Rect(0, 0, 1, 1));
}

bool Graphic::HitsAt(const Vector2&) const { return true; }

}  // namespace Engine
