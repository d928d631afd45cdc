/*
 * Turns the objects below a root canvas into one mesh, with a submesh and a material for each
 * batch. Each late frame the canvas is placed, the tree is walked into a flat list in paint order,
 * and neighbours in that list that draw alike are merged. The mesh is filled again only when its
 * contents changed, while the materials get their clip, mask and stencil values on each rebuild.
 * Batches, submeshes and materials share one index, so the three lists must stay in step. Canvases
 * drawn as overlays are drawn from a single callback, ordered by sorting order.
 */
#include "platform/engine/canvas/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/canvas/CanvasBatchRenderer.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/Mask.h"
#include "platform/engine/canvas/RawImage.h"
#include "platform/engine/canvas/RectMask2D.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/render/Gl.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Enabled canvases in the order they became live. The pointers are not owned: OnEnabled adds them
// and OnDisabled takes them out.
std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

struct Ids {
    int mainTex = Shader::PropertyToID("_MainTex");
    int maskTex = Shader::PropertyToID("_MaskTex");
    int clipRect = Shader::PropertyToID("_ClipRect");
    int maskRect = Shader::PropertyToID("_MaskRect");
    int maskUv = Shader::PropertyToID("_MaskUV");
};

const Ids& PropertyIds() {
    static const Ids ids;
    return ids;
}

Matrix4x4 LocalMatrix(const Transform& aTransform) {
    return Matrix4x4::TRS(aTransform.LocalPosition(), aTransform.LocalRotation(), aTransform.LocalScale());
}

// The rectangle's bounding box in the space `aMatrix` maps into: x min, y min, x max, y max.
Vector4 BoxOf(const Rect& aRect, const Matrix4x4& aMatrix) {
    // All four corners are needed, since a rotation can make any of them the outermost. A 10 by 10
    // square at the origin turned by 45 degrees spans about -7.07 to 7.07 in x and 0 to 14.14 in
    // y.
    const Vector3 corners[] = {{aRect.x, aRect.y, 0},
                               {aRect.x, aRect.y + aRect.height, 0},
                               {aRect.x + aRect.width, aRect.y + aRect.height, 0},
                               {aRect.x + aRect.width, aRect.y, 0}};
    // Starts inside out, so that the first corner sets all four sides.
    Vector4 box(1e30f, 1e30f, -1e30f, -1e30f);
    for (const auto& c : corners) {
        const Vector3 p = aMatrix.MultiplyPoint3x4(c);
        box.x = std::min(box.x, p.x);
        box.y = std::min(box.y, p.y);
        box.z = std::max(box.z, p.x);
        box.w = std::max(box.w, p.y);
    }
    return box;
}

Vector4 Overlap(const Vector4& a, const Vector4& b) {
    // Boxes that do not meet give an inverted result: (0, 0, 10, 10) and (20, 0, 30, 10) give (20,
    // 0, 10, 10). Rebuild takes a minimum at or past the maximum as nothing to draw.
    return Vector4(std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w));
}

bool Same(const Vector4& a, const Vector4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Bits of stencil: one for each mask level. Masks nested deeper keep what is below them inside by
// the material's own clipping only.
constexpr int kStencilLevels = 8;

// Whether the graphic's material keeps it inside the canvas's clip and mask by itself: its shader
// takes the values the canvas sets (the stock UI shader does).
bool MasksInShader(const Graphic& aGraphic) {
    const auto material = aGraphic.MaterialForRendering();
    const Shader* shader = material ? material->GetShader().get() : nullptr;
    // A graphic without a material is drawn with UI/Default, so it counts as masked by its shader.
    if (!shader) return true;
    const auto& ids = PropertyIds();
    return shader->Defaults().Find(ids.clipRect) && shader->Defaults().Find(ids.maskTex);
}

// With `aMaskItems`, each mask whose graphics below need the stencil is written into it before them
// and taken out after them.
void Walk(const SceneObject& aObject, const Matrix4x4& aMatrix, CanvasItem aState, std::vector<CanvasItem>& aItems,
          bool aMaskItems) {
    // An inactive object hides everything below it as well.
    if (!aObject.ActiveInHierarchy()) return;
    // One of each kind per object; Get finds it without making a list, which a frame must not.
    if (auto group = aObject.Get<CanvasGroup>(); group && group->IsActiveAndEnabled()) {
        // The state is passed by value, so changes reach this object and those below but no
        // sibling. A group at 0.5 inside one at 0.5 gives 0.25, or 0.5 when it ignores its
        // parents.
        aState.alpha = group->IgnoreParentGroups() ? group->Alpha() : aState.alpha * group->Alpha();
        aState.blocksRaycasts =
            group->IgnoreParentGroups() ? group->BlocksRaycasts() : aState.blocksRaycasts && group->BlocksRaycasts();
    }
    auto mask = aObject.Get<Mask>();
    if (mask && !mask->IsActiveAndEnabled()) mask = nullptr;
    Graphic* maskGraphic = nullptr;
    if (auto graphic = aObject.Get<Graphic>(); graphic && graphic->IsActiveAndEnabled()) {
        // Takes the state before this object's own masks are added to it: a mask confines what
        // lies below, not its own graphic.
        CanvasItem item = aState;
        item.graphic = graphic.get();
        item.toCanvas = aMatrix;
        // The graphic of a mask that does not show it is listed all the same, so Rebuild still
        // gives it a depth and steps its tint.
        item.drawn = !mask || mask->ShowMaskGraphic();
        item.depth = static_cast<int>(aItems.size());
        item.stencil = aMaskItems && aState.stencilDepth > 0 && !MasksInShader(*graphic);
        aItems.push_back(item);
        maskGraphic = graphic.get();
    }
    auto rect = aObject.Get<RectTransform>();
    auto clip = aObject.Get<RectMask2D>();
    if (clip && !clip->IsActiveAndEnabled()) clip = nullptr;
    // The masks of this object as stencil writes: its graphic's shape, its rectangle.
    CanvasItem masks[2];
    int maskCount = 0;
    // An object's masks go into the stencil together or not at all. With 6 levels taken, two more
    // just fit; with 7 taken, neither is written.
    const int levels = (mask && maskGraphic ? 1 : 0) + (clip ? 1 : 0);
    if (aMaskItems && rect && levels > 0 && aState.stencilDepth + levels <= kStencilLevels) {
        CanvasItem in = aState;
        in.role = CanvasItem::Role::MaskIn;
        in.toCanvas = aMatrix;
        in.drawn = true;
        in.stencil = false;
        if (mask && maskGraphic) {
            in.graphic = maskGraphic;
            in.stencilDepth = aState.stencilDepth + maskCount;
            masks[maskCount++] = in;
        }
        if (clip) {
            // Without a graphic, Rebuild fills the rectangle of maskShape with a plain quad.
            in.graphic = nullptr;
            in.maskShape = rect.get();
            in.stencilDepth = aState.stencilDepth + maskCount;
            masks[maskCount++] = in;
        }
    }
    // Kept as an index, because the walk below may make the vector reallocate. The mask writes go
    // in ahead of the children, before it is known whether any of them needs the stencil.
    const size_t firstMask = aItems.size();
    for (int i = 0; i < maskCount; ++i) aItems.push_back(masks[i]);
    aState.stencilDepth += maskCount;
    if (rect && mask && maskGraphic) {
        // The clip narrows with each mask around, but only the nearest mask's texture, box and uv
        // are carried down, since the state has room for one.
        const Vector4 box = BoxOf(rect->Rect(), aMatrix);
        aState.clip = Overlap(aState.clip, box);
        aState.maskTexture = maskGraphic->MainTexture().get();
        aState.maskRect = box;
        Rect uv(0, 0, 1, 1);
        if (auto* image = dynamic_cast<Image*>(maskGraphic)) uv = image->UvRect();
        if (auto* raw = dynamic_cast<RawImage*>(maskGraphic)) uv = raw->UvRect();
        aState.maskUv = Vector4(uv.x, uv.y, uv.width, uv.height);
    }
    if (rect && clip) aState.clip = Overlap(aState.clip, BoxOf(rect->Rect(), aMatrix));
    const Transform& t = aObject.GetTransform();
    for (int i = 0, n = t.ChildCount(); i < n; ++i) {
        auto child = t.GetChild(i)->Owner();
        // The child's own matrix is applied first and its parent's after it, which leads from the
        // child's space to the canvas.
        if (child) Walk(*child, aMatrix * LocalMatrix(child->GetTransform()), aState, aItems, aMaskItems);
    }
    if (maskCount == 0) return;
    // Graphics below that the shader masks, and no mask below that the stencil holds: no stencil.
    const auto first = aItems.begin() + static_cast<std::ptrdiff_t>(firstMask);
    if (std::none_of(first + maskCount, aItems.end(),
                     [](const CanvasItem& aItem) { return aItem.stencil || aItem.role == CanvasItem::Role::MaskIn; })) {
        // The graphics below keep their raised stencilDepth. That does no harm, as Rebuild reads
        // it only for masks and for items marked for the stencil.
        aItems.erase(first, first + maskCount);
        return;
    }
    // The innermost level goes first, because taking a level out tests that those around it are
    // still written.
    for (int i = maskCount - 1; i >= 0; --i) {
        masks[i].role = CanvasItem::Role::MaskOut;
        aItems.push_back(masks[i]);
    }
}

// The stencil that batch items of `aRole` draw with, at `aDepth` masks held by the stencil: a
// graphic passes where all of them are written; a mask writes (or takes out) its own level where
// those around it are written.
ShaderPass::Stencil StencilFor(CanvasItem::Role aRole, int aDepth) {
    // Each mask level owns one bit. At depth 2 a graphic compares both low bits with 0b011 and
    // writes nothing. A mask at that depth tests the same two bits but has the reference 0b111 and
    // the write mask 0b100, so it sets or clears just the third bit, and only inside the two masks
    // around it.
    ShaderPass::Stencil s;
    if (aRole == CanvasItem::Role::Graphic && aDepth == 0) return s;
    // At depth 8 this gives 255, which still fits the byte; kStencilLevels keeps the depth from
    // going higher.
    const auto within = static_cast<uint8_t>((1u << aDepth) - 1);
    s.compare = GL_EQUAL;
    s.readMask = within;
    if (aRole == CanvasItem::Role::Graphic) {
        s.ref = within;
        s.writeMask = 0;
        s.pass = GL_KEEP;
    } else {
        s.ref = static_cast<uint8_t>((1u << (aDepth + 1)) - 1);
        s.writeMask = static_cast<uint8_t>(1u << aDepth);
        s.pass = aRole == CanvasItem::Role::MaskIn ? GL_REPLACE : GL_ZERO;
    }
    return s;
}

}  // namespace

Event<> Canvas::WillRenderCanvases;

const std::vector<Canvas*>& Canvas::AllLive() { return Live(); }

void Canvas::OnCreated() {
    auto owner = Owner();
    // Placing the canvas and updating its layout both go through a RectTransform.
    if (owner && !owner->Get<RectTransform>()) owner->Add<RectTransform>();
}

void Canvas::OnEnabled() {
    Live().push_back(this);
    // One drawer for every overlay canvas, kept for the life of the process.
    static const int overlay = Graphics::AddScreenOverlay(&Canvas::DrawOverlays);
    (void)overlay;
}

// Has to happen before the canvas is freed, as DrawOverlays follows the plain pointers in this
// list.
void Canvas::OnDisabled() { std::erase(Live(), this); }

void Canvas::OnDestroyed() {
    // Destroys only what this canvas made. If mStateOwner holds another canvas's address, the
    // renderer and mesh belong to that one and are merely forgotten here.
    if (mRenderer && mStateOwner == reinterpret_cast<uintptr_t>(this) && !mRenderer->IsDestroyed())
        mRenderer->Destroy();
    mRenderer = nullptr;
    if (mMesh && mStateOwner == reinterpret_cast<uintptr_t>(this)) mMesh->Destroy();
    mMesh = nullptr;
}

Camera* Canvas::WorldCamera() const {
    // The camera is held weakly: one that is gone or destroyed reads as none.
    auto camera = mWorldCamera.lock();
    return camera && !camera->IsDestroyed() ? camera.get() : nullptr;
}

void Canvas::WorldCamera(Camera* aCamera) {
    mWorldCamera = aCamera ? std::static_pointer_cast<Camera>(aCamera->shared_from_this()) : nullptr;
}

void Canvas::RenderMode(Engine::RenderMode aMode) {
    const int mode = static_cast<int>(aMode);
    // A value outside the enum, which a cast from a number can give, leaves the mode as it was.
    if (mode >= 0 && mode <= static_cast<int>(Engine::RenderMode::WorldSpace)) mRenderMode = aMode;
}

// Zero, negative values and NaN keep the old factor, since Place divides by it.
void Canvas::ScaleFactor(float aValue) { mScaleFactor = aValue > 0 ? aValue : mScaleFactor; }

// Climbs to the very top and keeps the last enabled canvas it meets, so the outermost wins even
// with disabled ones between. The answer is worked out anew on each call.
Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    auto owner = Owner();
    for (SceneObject* o = owner ? owner->Parent() : nullptr; o; o = o->Parent())
        if (auto canvas = o->Get<Canvas>(); canvas && canvas->IsActiveAndEnabled()) root = canvas.get();
    return const_cast<Canvas*>(root);
}

bool Canvas::IsRootCanvas() const { return RootCanvas() == this; }

bool Canvas::DrawsAsOverlay() const {
    const Canvas* root = RootCanvas();
    if (root->mRenderMode == Engine::RenderMode::ScreenSpaceOverlay) return true;
    if (root->mRenderMode == Engine::RenderMode::ScreenSpaceCamera) {
        // A camera canvas falls back to being an overlay while its camera is missing or disabled.
        Camera* camera = root->WorldCamera();
        return !camera || !camera->IsActiveAndEnabled();
    }
    return false;
}

Rect Canvas::PixelRect() const {
    const Canvas* root = RootCanvas();
    // DrawsAsOverlay being false in this mode means that the root has a camera, so the pointer can
    // be followed.
    if (root->mRenderMode == Engine::RenderMode::ScreenSpaceCamera && !DrawsAsOverlay())
        return root->WorldCamera()->PixelRect();
    // Also covers the camera mode that has fallen back to an overlay.
    if (root->mRenderMode != Engine::RenderMode::WorldSpace)
        return Rect(0, 0, static_cast<float>(GraphicsDevice::Width()), static_cast<float>(GraphicsDevice::Height()));
    auto owner = Owner();
    auto rect = owner ? owner->Get<RectTransform>() : nullptr;
    return rect ? rect->Rect() : Rect();
}

// Null while there are no batches, even if a mesh from earlier is kept; DrawOverlays passes over
// such a canvas.
Mesh* Canvas::BatchMesh() const { return mMesh && !mBatches.empty() ? mMesh.get() : nullptr; }

void Canvas::Place() {
    auto owner = Owner();
    auto rect = owner ? owner->Get<RectTransform>() : nullptr;
    if (!rect || mRenderMode == Engine::RenderMode::WorldSpace) return;
    Transform& t = owner->GetTransform();
    const Rect pixels = PixelRect();
    // The camera case divides by the height, and an empty screen would make that zero.
    if (pixels.width <= 0 || pixels.height <= 0) return;
    // The canvas is measured in scaled units: 1920 by 1080 pixels at a factor of 2 give 960 by
    // 540.
    const Vector2 size(pixels.width / mScaleFactor, pixels.height / mScaleFactor);
    if (rect->Pivot() != Vector2(0.5f, 0.5f)) rect->Pivot(Vector2(0.5f, 0.5f));
    if (rect->SizeDelta() != size) rect->SizeDelta(size);
    if (DrawsAsOverlay()) {
        // One world unit is one pixel here, with the canvas centred on the screen, at (960, 540)
        // for 1920 by 1080.
        t.Position(Vector3(pixels.x + pixels.width / 2, pixels.y + pixels.height / 2, 0));
        t.Rotation(Quaternion::Identity());
        t.LocalScale(Vector3(mScaleFactor, mScaleFactor, mScaleFactor));
        return;
    }
    Camera* camera = WorldCamera();
    const Transform* eye = camera ? camera->GetTransform() : nullptr;
    if (!eye) return;
    // The height that the camera sees at the plane's distance. A field of view of 60 degrees at a
    // distance of 100 gives about 115.5; a canvas 540 units high is then scaled by about 0.214 to
    // fill it.
    const float height = camera->Orthographic()
                             ? camera->OrthographicSize() * 2
                             : 2 * mPlaneDistance * std::tan(camera->FieldOfView() * 0.5f * kPi / 180.0f);
    const float scale = height / size.y;
    t.Position(eye->Position() + eye->Forward() * mPlaneDistance);
    t.Rotation(eye->Rotation());
    t.LocalScale(Vector3(scale, scale, scale));
}

// Gives the graphics alone, without the stencil writes that Rebuild asks for.
void Canvas::Collect(std::vector<CanvasItem>& aItems) const { Gather(aItems, false); }

void Canvas::Gather(std::vector<CanvasItem>& aItems, bool aMaskItems) const {
    auto owner = Owner();
    if (!owner) return;
    // The matrix from this object's space to the root canvas's, through the objects between.
    const Canvas* root = RootCanvas();
    auto rootOwner = root->Owner();
    Matrix4x4 m = Matrix4x4::Identity();
    // Each parent's matrix goes on the left. The root's own is left out, since the mesh is drawn
    // with the root's transform; for the root itself the result is the identity.
    for (SceneObject* o = owner.get(); o && o != rootOwner.get(); o = o->Parent())
        m = LocalMatrix(o->GetTransform()) * m;
    const float big = 1e6f;
    CanvasItem start;
    start.clip = Vector4(-big, -big, big, big);
    start.maskRect = start.clip;
    Walk(*owner, m, start, aItems, aMaskItems);
}

void Canvas::ForceUpdateCanvas() {
    // A nested canvas builds nothing of its own: the walk from its root goes through it and
    // collects its graphics too.
    if (!IsActiveAndEnabled() || !IsRootCanvas()) return;
    Place();
    Rebuild();
}

void Canvas::OnLateFrame() {
    // The first live root canvas of the frame tells everyone that the canvases are about to draw.
    static int announced = -1;
    // Raised before this frame's first rebuild, so that what the handlers change is drawn in the
    // same frame.
    if (announced != Time::FrameCount()) {
        announced = Time::FrameCount();
        WillRenderCanvases.Raise();
    }
    ForceUpdateCanvas();
}

// Makes sure that the cached state below was built by this very canvas. When the stored address is
// another's, everything is dropped without being destroyed, and the next steps build it afresh.
void Canvas::ClaimState() {
    const auto self = reinterpret_cast<uintptr_t>(this);
    if (mStateOwner == self) return;
    mStateOwner = self;
    mRenderer = nullptr;
    mMesh = nullptr;
    mMaterials.clear();
    mMaterialSources.clear();
    mBatches.clear();
    mLastPositions.clear();
    mLastUvs.clear();
    mLastColors.clear();
    mLastIndices.clear();
}

void Canvas::Rebuild() {
    auto owner = Owner();
    if (!owner) return;
    ClaimState();
    // The layout has to be settled before Gather, which reads the rectangles.
    if (auto rect = owner->Get<RectTransform>()) rect->UpdateLayout();
    mItems.clear();
    Gather(mItems, true);
    const float scaled = Time::DeltaTime(), unscaled = Time::UnscaledDeltaTime();
    mPositions.clear();
    mUvs.clear();
    mColors.clear();
    size_t used = 0;
    int depth = 0;
    for (const CanvasItem& item : mItems) {
        const bool isGraphic = item.role == CanvasItem::Role::Graphic;
        // Done ahead of the checks below, so hidden and fully clipped graphics keep their depth
        // and tint up to date.
        if (isGraphic) {
            item.graphic->SetDepth(depth++);
            item.graphic->StepTint(scaled, unscaled);
        }
        if (!item.drawn || item.clip.x >= item.clip.z || item.clip.y >= item.clip.w) continue;
        mScratch.clear();
        mScratchIndices.clear();
        Texture* texture = nullptr;
        std::shared_ptr<Engine::Material> material;
        if (item.graphic) {
            item.graphic->PopulateMesh(mScratch, mScratchIndices);
            texture = item.graphic->MainTexture().get();
            // A mask write takes only the shape and texture of its graphic; its material comes
            // from UpdateMaterials.
            if (isGraphic) material = item.graphic->MaterialForRendering();
        } else if (item.maskShape) {
            Graphic::AddQuad(mScratch, mScratchIndices, item.maskShape->Rect(), Engine::Color(1, 1, 1, 1),
                             Rect(0, 0, 1, 1));
            texture = Texture2D::WhiteTexture().get();
        }
        if (mScratch.empty() || mScratchIndices.empty()) continue;
        Engine::Material* source = material.get();
        // Graphics that their shader masks get level 0, which leaves the stencil out of their
        // batch.
        const int stencil = !isGraphic || item.stencil ? item.stencilDepth : 0;
        // Only the batch before is a candidate. Items A, A, B, A give three batches, since moving
        // the last A ahead of B would change what covers what.
        Batch* batch = used ? &mBatches[used - 1] : nullptr;
        if (!batch || batch->texture != texture || batch->source != source || batch->role != item.role ||
            batch->stencil != stencil || batch->maskTexture != item.maskTexture || !Same(batch->clip, item.clip) ||
            !Same(batch->maskRect, item.maskRect) || !Same(batch->maskUv, item.maskUv)) {
            // Entries from the last frame are used again, so their index lists keep their memory.
            if (mBatches.size() <= used) mBatches.emplace_back();
            batch = &mBatches[used++];
            batch->texture = texture;
            batch->source = source;
            batch->role = item.role;
            batch->stencil = stencil;
            batch->maskTexture = item.maskTexture;
            batch->clip = item.clip;
            batch->maskRect = item.maskRect;
            batch->maskUv = item.maskUv;
            batch->indices.clear();
        }
        // Each graphic counts its indices from 0, while the mesh holds all vertices in one list.
        // With 8 vertices already there, its index 2 becomes 10.
        const int base = static_cast<int>(mPositions.size());
        const Engine::Color tint = isGraphic ? item.graphic->CurrentTint() : Engine::Color(1, 1, 1, 1);
        for (const UIVertex& v : mScratch) {
            // Vertices go into the root canvas's space here, so one matrix can draw the whole
            // mesh.
            mPositions.push_back(item.toCanvas.MultiplyPoint3x4(v.position));
            mUvs.push_back(v.uv);
            Engine::Color c = v.color * tint;
            c.a *= item.alpha;
            mColors.push_back(c);
        }
        for (int i : mScratchIndices)
            if (i >= 0 && i < static_cast<int>(mScratch.size())) batch->indices.push_back(base + i);
    }
    mBatches.resize(used);
    if (!mMesh) mMesh = std::make_shared<Mesh>("canvas " + owner->Name());
    // A frame with the same vertices and index lists as the last upload leaves the mesh alone. The
    // lists are compared one by one only when their number matches, so mLastIndices is never read
    // past its end.
    bool changed =
        mPositions != mLastPositions || mUvs != mLastUvs || mColors != mLastColors || mLastIndices.size() != used;
    for (size_t i = 0; i < used && !changed; ++i) changed = mBatches[i].indices != mLastIndices[i];
    if (changed) {
        mLastPositions = mPositions;
        mLastUvs = mUvs;
        mLastColors = mColors;
        mLastIndices.resize(used);
        for (size_t i = 0; i < used; ++i) mLastIndices[i] = mBatches[i].indices;
        // Vertices first, then every channel and index list that refers to them.
        mMesh->Clear();
        mMesh->Vertices(mPositions);
        mMesh->Uv(mUvs);
        mMesh->Colors(mColors);
        // At least one submesh is asked for, even when nothing is drawn.
        mMesh->SubMeshCount(static_cast<int>(std::max<size_t>(used, 1)));
        for (size_t i = 0; i < used; ++i) mMesh->SetTriangles(mBatches[i].indices, static_cast<int>(i));
    }
    const bool newMaterials = UpdateMaterials();
    const bool newRenderer = !mRenderer;
    // A renderer already on the object is taken over before a new one is added.
    if (!mRenderer) mRenderer = owner->Get<CanvasBatchRenderer>();
    if (!mRenderer) mRenderer = owner->Add<CanvasBatchRenderer>();
    if (mRenderer) {
        // Handing the list over copies it: only when it changed, so a still frame allocates nothing.
        if (newMaterials || newRenderer) mRenderer->SharedMaterials(mMaterials);
        mRenderer->SortingOrder(mSortingOrder);
        mRenderer->SortingLayerID(mSortingLayer);
    }
}

// Brings the materials in line with the batches, one for each. True means that the list itself
// changed in length or in its objects; new values inside a material do not count.
bool Canvas::UpdateMaterials() {
    const auto& ids = PropertyIds();
    std::shared_ptr<Shader> shader;
    const size_t count = mBatches.size();
    bool changed = mMaterials.size() != count;
    mMaterials.resize(count);
    mMaterialSources.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Batch& b = mBatches[i];
        const bool mask = b.role != CanvasItem::Role::Graphic;
        if (!mMaterials[i] || mMaterialSources[i].source != b.source || mMaterialSources[i].mask != mask) {
            if (mask) {
                mMaterials[i] = std::make_shared<Engine::Material>(Shader::Find("UI/MaskStencil"));
            } else {
                if (!b.source && !shader) shader = Shader::Find("UI/Default");
                // A copy, because the clip, mask and stencil set below belong to this batch and
                // must not leak into a material that other graphics may share.
                mMaterials[i] = b.source ? Material::CopyOf(*b.source) : std::make_shared<Engine::Material>(shader);
            }
            mMaterialSources[i] = {b.source, mask};
            changed = true;
        } else if (b.source && mMaterialSources[i].version != b.source->Sheet().Version()) {
            // The graphic's material changed since it was copied.
            mMaterials[i]->CopyPropertiesFromMaterial(*b.source);
        }
        // Noted so that the next frame copies the properties again only after another change of
        // the source.
        mMaterialSources[i].version = b.source ? b.source->Sheet().Version() : 0;
        Engine::Material& m = *mMaterials[i];
        // These come after any copying above, which could otherwise overwrite the canvas's own
        // values with those of the source.
        m.StencilState(StencilFor(b.role, b.stencil));
        m.SetTexture(ids.mainTex,
                     b.texture ? std::static_pointer_cast<Texture>(b.texture->shared_from_this()) : nullptr);
        m.SetTexture(ids.maskTex,
                     b.maskTexture ? std::static_pointer_cast<Texture>(b.maskTexture->shared_from_this()) : nullptr);
        m.SetVector(ids.clipRect, b.clip);
        m.SetVector(ids.maskRect, b.maskRect);
        m.SetVector(ids.maskUv, b.maskUv);
    }
    return changed;
}

void Canvas::DrawOverlays() {
    static std::vector<Canvas*> overlays;  // kept, so that drawing them allocates nothing
    overlays.clear();
    // Nested canvases are passed over, as their graphics are already in the root's mesh.
    for (Canvas* c : Live())
        if (c->IsRootCanvas() && c->DrawsAsOverlay() && c->BatchMesh()) overlays.push_back(c);
    if (overlays.empty()) return;
    // By sorting order, keeping the order of becoming live among equals; an insertion sort, since a
    // stable sort would ask for memory every frame.
    for (size_t i = 1; i < overlays.size(); ++i)
        for (size_t k = i; k > 0 && overlays[k - 1]->mSortingOrder > overlays[k]->mSortingOrder; --k)
            std::swap(overlays[k - 1], overlays[k]);
    for (Canvas* c : overlays) {
        const Transform* t = c->GetTransform();
        const Matrix4x4 model = Matrix4x4::TRS(t->Position(), t->Rotation(), t->LossyScale());
        // In batch order, which is the paint order and also puts each mask write before what it
        // confines and its removal after.
        for (size_t i = 0; i < c->mBatches.size(); ++i)
            Graphics::DrawMeshNow(*c->mMesh, model, *c->mMaterials[i], static_cast<int>(i));
    }
}

}  // namespace Engine
