#pragma once

#include <memory>
#include <vector>

#include "base/Color.h"
#include "base/Matrix4x4.h"
#include "base/Rect.h"
#include "base/Vector3.h"
#include "platform/engine/render/CameraClearFlags.h"
#include "platform/engine/render/CameraRenderType.h"
#include "platform/engine/render/Ray.h"
#include "platform/engine/scene/Component.h"

namespace Engine {

class RenderTexture;

/// Draws the renderers of its culling mask, as seen from its scene object, into its target texture
/// or the screen buffer.
///
/// The camera looks along its object's +z with +y up. Screen points are in pixels of the target, from
/// its bottom-left corner, with z the distance in front of the camera; viewport points run 0 to 1
/// over the camera's rect. Live cameras draw every frame in order of Depth. Main thread only.
class Camera : public Component {
public:
    Camera();

    /// Default false (perspective).
    QV_PROPERTY bool Orthographic() const { return mOrthographic; }
    QV_PROPERTY void Orthographic(bool aValue) { mOrthographic = aValue; }
    /// Half the view's height in world units, orthographic only. Default 5.
    QV_PROPERTY float OrthographicSize() const { return mOrthographicSize; }
    QV_PROPERTY void OrthographicSize(float aValue) { mOrthographicSize = aValue; }
    /// Vertical field of view in degrees, perspective only. Default 60.
    QV_PROPERTY float FieldOfView() const { return mFieldOfView; }
    QV_PROPERTY void FieldOfView(float aValue) { mFieldOfView = aValue; }
    /// Default 0.3 and 1000.
    QV_PROPERTY float NearClipPlane() const { return mNear; }
    QV_PROPERTY void NearClipPlane(float aValue) { mNear = aValue; }
    QV_PROPERTY float FarClipPlane() const { return mFar; }
    QV_PROPERTY void FarClipPlane(float aValue) { mFar = aValue; }
    /// Cameras draw from the lowest depth up. Default 0.
    QV_PROPERTY float Depth() const { return mDepth; }
    QV_PROPERTY void Depth(float aValue) { mDepth = aValue; }
    /// Default SolidColor.
    QV_PROPERTY CameraClearFlags ClearFlags() const { return mClearFlags; }
    QV_PROPERTY void ClearFlags(CameraClearFlags aFlags) { mClearFlags = aFlags; }
    /// Default (0.19, 0.3, 0.47, 0).
    QV_PROPERTY Color BackgroundColor() const { return mBackground; }
    QV_PROPERTY void BackgroundColor(const Color& aColor) { mBackground = aColor; }
    /// Bit n set: objects of layer n are drawn. Default all.
    QV_PROPERTY int CullingMask() const { return mCullingMask; }
    QV_PROPERTY void CullingMask(int aMask) { mCullingMask = aMask; }
    /// Base (the default) draws on its own; Overlay only in the stack of a base camera, over its picture.
    QV_PROPERTY CameraRenderType RenderType() const { return mRenderType; }
    QV_PROPERTY void RenderType(CameraRenderType aType) { mRenderType = aType; }
    /// The overlay cameras that draw after this base camera, in order, into its target: each clears
    /// the depth only (nothing with ClearFlags Nothing) and draws in its own viewport rect of that
    /// target. Cameras that are not live, or not overlays, are skipped.
    QV_PROPERTY std::vector<std::shared_ptr<Camera>> CameraStack() const;
    /// Appends `aCamera` to the stack unless it holds it already.
    void AddToStack(Camera& aCamera);
    void RemoveFromStack(Camera& aCamera);
    /// Null: the screen buffer.
    QV_PROPERTY std::shared_ptr<RenderTexture> TargetTexture() const { return mTarget; }
    QV_PROPERTY void TargetTexture(const std::shared_ptr<RenderTexture>& aTarget) { mTarget = aTarget; }
    /// The part of the target drawn to, 0 to 1 on both axes. Default (0, 0, 1, 1).
    QV_PROPERTY Rect ViewportRect() const { return mViewport; }
    QV_PROPERTY void ViewportRect(const Rect& aRect) { mViewport = aRect; }
    /// The same in pixels of the target.
    QV_PROPERTY Rect PixelRect() const;
    QV_PROPERTY void PixelRect(const Rect& aRect);
    QV_PROPERTY int PixelWidth() const;
    QV_PROPERTY int PixelHeight() const;
    /// Width over height of the pixel rect.
    QV_PROPERTY float Aspect() const;

    /// From the transform unless set; ResetWorldToCameraMatrix goes back.
    QV_PROPERTY Matrix4x4 WorldToCameraMatrix() const;
    QV_PROPERTY void WorldToCameraMatrix(const Matrix4x4& aMatrix);
    QV_PROPERTY Matrix4x4 CameraToWorldMatrix() const;
    /// From the lens settings unless set; ResetProjectionMatrix goes back.
    QV_PROPERTY Matrix4x4 ProjectionMatrix() const;
    QV_PROPERTY void ProjectionMatrix(const Matrix4x4& aMatrix);
    void ResetWorldToCameraMatrix() { mCustomView = false; }
    void ResetProjectionMatrix() { mCustomProjection = false; }

    Vector3 WorldToScreenPoint(const Vector3& aPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& aPoint) const;
    /// `aPoint`.z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& aPoint) const;
    Vector3 ViewportToWorldPoint(const Vector3& aPoint) const;
    Vector3 ScreenToViewportPoint(const Vector3& aPoint) const;
    Vector3 ViewportToScreenPoint(const Vector3& aPoint) const;
    /// From the near plane through the point, in world space.
    Ray ScreenPointToRay(const Vector3& aPoint) const;
    Ray ViewportPointToRay(const Vector3& aPoint) const;

    /// Draws now into the target.
    void Render();

    /// The first live camera tagged "MainCamera", or null.
    static Camera* Main();
    /// Live cameras in drawing order.
    static std::vector<Camera*> AllCameras();
    /// The same, kept by the renderer from frame to frame.
    QV_NO_SCRIPT static const std::vector<Camera*>& DrawingOrder();
    /// The stack as weak references, for the renderer.
    QV_NO_SCRIPT const std::vector<std::weak_ptr<Camera>>& StackList() const { return mStack; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    /// World point from viewport x, y and view distance z.
    Vector3 ViewportToWorld(const Vector3& aPoint) const;

    bool mOrthographic = false;
    float mOrthographicSize = 5;
    float mFieldOfView = 60;
    float mNear = 0.3f;
    float mFar = 1000;
    float mDepth = 0;
    CameraClearFlags mClearFlags = CameraClearFlags::SolidColor;
    Color mBackground{0.19215687f, 0.3019608f, 0.4745098f, 0};
    int mCullingMask = -1;
    std::shared_ptr<RenderTexture> mTarget;
    CameraRenderType mRenderType = CameraRenderType::Base;
    std::vector<std::weak_ptr<Camera>> mStack;
    Rect mViewport{0, 0, 1, 1};
    bool mCustomView = false;
    bool mCustomProjection = false;
    Matrix4x4 mView = Matrix4x4::Identity();
    Matrix4x4 mProjection = Matrix4x4::Identity();
};

}  // namespace Engine
