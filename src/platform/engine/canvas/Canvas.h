#pragma once

#include <memory>
#include <vector>

#include "base/Event.h"
#include "platform/engine/canvas/CanvasItem.h"
#include "platform/engine/canvas/RenderMode.h"
#include "platform/engine/canvas/UIVertex.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/scene/Component.h"

namespace Engine {

class CanvasBatchRenderer;

/// The root of a tree of graphics that are drawn together.
///
/// Each frame, after the late frame steps, a root canvas places itself by its mode, lays out the
/// rectangles below it and gathers its graphics, in hierarchy order, into one mesh: graphics next
/// to each other that share texture, material and clipping go into one batch, and each batch is one
/// draw call. World-space and camera canvases are drawn by the cameras, through a renderer on the
/// canvas's object (its layer and Sorting values count as any renderer's); overlay canvases after
/// every camera, by SortingOrder. A canvas below another draws as part of its root. The object
/// needs a RectTransform; adding a canvas adds one when it is missing. Main thread only.
class Canvas : public Component {
public:
    /// Default ScreenSpaceOverlay.
    QV_PROPERTY Engine::RenderMode RenderMode() const { return mRenderMode; }
    /// A value outside the modes is ignored.
    QV_PROPERTY void RenderMode(Engine::RenderMode aMode);
    /// The camera of a ScreenSpaceCamera canvas, and the pointer's camera of a world-space one
    /// (null: the main camera).
    QV_PROPERTY Camera* WorldCamera() const;
    QV_PROPERTY void WorldCamera(Camera* aCamera);
    /// Distance of a ScreenSpaceCamera canvas in front of its camera, world units. Default 100.
    QV_PROPERTY float PlaneDistance() const { return mPlaneDistance; }
    QV_PROPERTY void PlaneDistance(float aValue) { mPlaneDistance = aValue; }
    /// Screen pixels per canvas unit of a screen-space canvas. Default 1.
    QV_PROPERTY float ScaleFactor() const { return mScaleFactor; }
    QV_PROPERTY void ScaleFactor(float aValue);
    /// Order among canvases and renderers: higher draws later, on top. Default 0.
    QV_PROPERTY int SortingOrder() const { return mSortingOrder; }
    QV_PROPERTY void SortingOrder(int aValue) { mSortingOrder = aValue; }
    QV_PROPERTY int SortingLayerID() const { return mSortingLayer; }
    QV_PROPERTY void SortingLayerID(int aValue) { mSortingLayer = aValue; }
    /// No canvas above it.
    QV_PROPERTY bool IsRootCanvas() const;
    /// The topmost live canvas at or above this one.
    QV_PROPERTY Canvas* RootCanvas() const;
    /// The size this canvas covers, in screen pixels (screen modes), or its rectangle (world space).
    QV_PROPERTY Rect PixelRect() const;
    /// Draw calls of the last drawing: one per batch.
    QV_PROPERTY int BatchCount() const { return static_cast<int>(mBatches.size()); }

    /// Places, lays out and gathers now (the frame does it after the late frame steps).
    void ForceUpdateCanvas();
    /// The graphics below this canvas's object in drawing order, with what clips them; in the root
    /// canvas's space.
    QV_NO_SCRIPT void Collect(std::vector<CanvasItem>& aItems) const;
    /// Whether a screen point lies where a screen-space canvas is drawn; world canvases say true.
    QV_NO_SCRIPT bool DrawsAsOverlay() const;
    /// The mesh of the last drawing (null when it drew nothing) and the material of batch `aIndex`.
    QV_NO_SCRIPT Mesh* BatchMesh() const;
    /// Raised once a frame on the main thread before the canvases lay out and gather their graphics.
    static Event<> WillRenderCanvases;

    /// Draws every overlay canvas onto the screen buffer, in pixels (the graphics' screen overlay).
    QV_NO_SCRIPT static void DrawOverlays();
    /// Live canvases in the order they became live.
    QV_NO_SCRIPT static const std::vector<Canvas*>& AllLive();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    struct Batch {
        Texture* texture = nullptr;
        Engine::Material* source = nullptr;
        CanvasItem::Role role = CanvasItem::Role::Graphic;
        int stencil = 0;  // masks held by the stencil

        Texture* maskTexture = nullptr;
        Vector4 clip, maskRect, maskUv;
        std::vector<int> indices;
    };

    /// What a batch's material was made for: a copy of `source` (null: the stock UI material) as
    /// its values stood at `version`, or a stencil write of a mask's shape.
    struct MaterialSource {
        Engine::Material* source = nullptr;
        bool mask = false;
        uint64_t version = 0;
    };

    void Place();
    void Rebuild();
    /// Collect, with the stencil writes of the masks when `aMaskItems`.
    void Gather(std::vector<CanvasItem>& aItems, bool aMaskItems) const;
    /// Forgets drawing state that a copy of another canvas brought along.
    void ClaimState();
    /// True when a batch's material was made anew or the count changed.
    bool UpdateMaterials();

    Engine::RenderMode mRenderMode = Engine::RenderMode::ScreenSpaceOverlay;
    std::weak_ptr<Camera> mWorldCamera;
    float mPlaneDistance = 100;
    float mScaleFactor = 1;
    int mSortingOrder = 0;
    int mSortingLayer = 0;
    uintptr_t mStateOwner = 0;  // the canvas the state below was made for; a copy's differs
    std::shared_ptr<CanvasBatchRenderer> mRenderer;
    std::shared_ptr<Mesh> mMesh;
    std::vector<CanvasItem> mItems;
    std::vector<UIVertex> mScratch;
    std::vector<int> mScratchIndices;
    std::vector<Batch> mBatches;
    std::vector<Vector3> mPositions;
    std::vector<Vector2> mUvs;
    std::vector<Engine::Color> mColors;
    std::vector<std::shared_ptr<Engine::Material>> mMaterials;
    std::vector<MaterialSource> mMaterialSources;
    // What the mesh holds, to leave it alone while nothing changes.
    std::vector<Vector3> mLastPositions;
    std::vector<Vector2> mLastUvs;
    std::vector<Engine::Color> mLastColors;
    std::vector<std::vector<int>> mLastIndices;
};

}  // namespace Engine
