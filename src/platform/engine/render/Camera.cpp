/*
 * Keeps the list of live cameras and converts points between world, viewport and screen space.
 * Enabling and disabling a camera maintain the list, which Main, DrawingOrder and AllCameras read.
 * Conversions build on PixelRect, the view matrix and the projection matrix, each worked out
 * afresh on every call, so a changed transform, target or lens setting takes effect at once. A
 * matrix set by hand replaces the computed one until it is reset.
 */
#include "platform/engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {
namespace {

// Cameras in the order they were enabled. The pointers do not own, so a camera must leave through
// OnDisabled before it is destroyed.
std::vector<Camera*>& Live() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::Camera() = default;

void Camera::OnEnabled() { Live().push_back(this); }

void Camera::OnDisabled() { std::erase(Live(), this); }

Camera* Camera::Main() {
    // The first in drawing order, found without sorting: render passes ask for it every frame.
    Camera* main = nullptr;
    // The strict comparison lets the camera enabled first win when depths are equal.
    for (Camera* c : Live())
        if (auto owner = c->Owner(); owner && owner->CompareTag("MainCamera") && (!main || c->mDepth < main->mDepth))
            main = c;
    return main;
}

// Every call refills the same static vector, so a reference from an earlier call shows the new
// contents. Use AllCameras for a list that must stay as it is.
const std::vector<Camera*>& Camera::DrawingOrder() {
    static std::vector<Camera*> order;
    // Copying into the kept vector reuses its storage once it is large enough.
    order = Live();
    // Insertion sort: stable, and free of the buffer a stable sort may allocate.
    for (size_t i = 1; i < order.size(); ++i)
        for (size_t j = i; j > 0 && order[j]->mDepth < order[j - 1]->mDepth; --j) std::swap(order[j], order[j - 1]);
    return order;
}

std::vector<std::shared_ptr<Camera>> Camera::CameraStack() const {
    std::vector<std::shared_ptr<Camera>> cameras;
    // Weak references do not keep a stacked camera alive; destroyed ones are left out here but
    // stay in mStack until the next add or remove.
    for (const auto& weak : mStack)
        if (auto camera = weak.lock()) cameras.push_back(camera);
    return cameras;
}

void Camera::AddToStack(Camera& aCamera) {
    // A camera cannot stack itself, and one already held keeps its place in the order.
    if (&aCamera == this) return;
    for (const auto& weak : mStack)
        if (weak.lock().get() == &aCamera) return;
    std::erase_if(mStack, [](const std::weak_ptr<Camera>& w) { return w.expired(); });
    mStack.push_back(SharedFrom(&aCamera));
}

void Camera::RemoveFromStack(Camera& aCamera) {
    std::erase_if(mStack, [&](const std::weak_ptr<Camera>& w) {
        auto held = w.lock();
        // Entries of destroyed cameras go along with the one asked for.
        return !held || held.get() == &aCamera;
    });
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras = Live();
    // Stable, so cameras of equal depth stay in enabling order, as in DrawingOrder.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->mDepth < b->mDepth; });
    return cameras;
}

Rect Camera::PixelRect() const {
    float w = static_cast<float>(GraphicsDevice::Width()), h = static_cast<float>(GraphicsDevice::Height());
    if (mTarget) {
        w = static_cast<float>(mTarget->Width());
        h = static_cast<float>(mTarget->Height());
    }
    const float x0 = std::clamp(mViewport.x, 0.0f, 1.0f), y0 = std::clamp(mViewport.y, 0.0f, 1.0f);
    // The far edges are clamped, not the size, so a rect that sticks out is cut off. On a target
    // 800 wide, x 0.75 with width 0.5 runs from 0.75 to 1: it starts at pixel 600 and is 200 wide.
    const float x1 = std::clamp(mViewport.x + mViewport.width, 0.0f, 1.0f);
    const float y1 = std::clamp(mViewport.y + mViewport.height, 0.0f, 1.0f);
    return Rect(std::round(x0 * w), std::round(y0 * h), std::round((x1 - x0) * w), std::round((y1 - y0) * h));
}

void Camera::PixelRect(const Rect& aRect) {
    float w = static_cast<float>(mTarget ? mTarget->Width() : GraphicsDevice::Width());
    float h = static_cast<float>(mTarget ? mTarget->Height() : GraphicsDevice::Height());
    // Without a target size there is nothing to divide by, and the viewport stays unchanged.
    if (w <= 0 || h <= 0) return;
    // Stored unclamped; the getter cuts it to the target when read.
    mViewport = Rect(aRect.x / w, aRect.y / h, aRect.width / w, aRect.height / h);
}

int Camera::PixelWidth() const { return static_cast<int>(PixelRect().width); }
int Camera::PixelHeight() const { return static_cast<int>(PixelRect().height); }

float Camera::Aspect() const {
    const Rect r = PixelRect();
    // An empty rect gives 1 instead of a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    if (mCustomView) return mView;
    const Transform* t = GetTransform();
    if (!t) return Matrix4x4::Identity();
    // Unit scale keeps the object's own scale out of the view, so view z stays a world distance.
    return Matrix4x4::Inverse(Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3(1, 1, 1)));
}

// From here on the camera no longer follows its transform, until ResetWorldToCameraMatrix.
void Camera::WorldToCameraMatrix(const Matrix4x4& aMatrix) {
    mView = aMatrix;
    mCustomView = true;
}

Matrix4x4 Camera::CameraToWorldMatrix() const { return Matrix4x4::Inverse(WorldToCameraMatrix()); }

Matrix4x4 Camera::ProjectionMatrix() const {
    if (mCustomProjection) return mProjection;
    const float aspect = Aspect();
    // The size is half the height: size 5 at aspect 2 shows 20 by 10 world units.
    if (mOrthographic)
        return Matrix4x4::Ortho(-mOrthographicSize * aspect, mOrthographicSize * aspect, -mOrthographicSize,
                                mOrthographicSize, mNear, mFar);
    return Matrix4x4::Perspective(mFieldOfView, aspect, mNear, mFar);
}

// Later changes to the lens settings or the aspect have no effect until ResetProjectionMatrix.
void Camera::ProjectionMatrix(const Matrix4x4& aMatrix) {
    mProjection = aMatrix;
    mCustomProjection = true;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& aPoint) const {
    const Matrix4x4 view = WorldToCameraMatrix();
    const Vector4 v = view * Vector4(aPoint.x, aPoint.y, aPoint.z, 1);
    const Vector4 clip = ProjectionMatrix() * v;
    // A point with w = 0 has no projection; the tiny divisor avoids dividing by zero and throws it
    // far off screen.
    const float w = clip.w != 0 ? clip.w : 1e-20f;
    // Clip range -1 to 1 becomes 0 to 1, while z is the view-space depth, which ViewportToWorld
    // expects back.
    return Vector3((clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, v.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& aPoint) const {
    return ViewportToScreenPoint(WorldToViewportPoint(aPoint));
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& aPoint) const {
    const Rect r = PixelRect();
    return Vector3(r.x + aPoint.x * r.width, r.y + aPoint.y * r.height, aPoint.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& aPoint) const {
    const Rect r = PixelRect();
    // A rect with no width or height yields 0 on that axis.
    return Vector3(r.width != 0 ? (aPoint.x - r.x) / r.width : 0, r.height != 0 ? (aPoint.y - r.y) / r.height : 0,
                   aPoint.z);
}

Vector3 Camera::ViewportToWorld(const Vector3& aPoint) const {
    // The view-space line through the point, from the near to the far plane, then the spot at depth z.
    const Matrix4x4 inverseProjection = Matrix4x4::Inverse(ProjectionMatrix());
    // Viewport 0.5 becomes 0, the middle of the clip range, and 1 becomes 1.
    const float nx = aPoint.x * 2 - 1, ny = aPoint.y * 2 - 1;
    const Vector3 a = inverseProjection.MultiplyPoint(Vector3(nx, ny, -1));
    const Vector3 b = inverseProjection.MultiplyPoint(Vector3(nx, ny, 1));
    const float dz = b.z - a.z;
    // t is not clamped, so a depth outside the near and far planes extends the same line.
    const float t = dz != 0 ? (aPoint.z - a.z) / dz : 0;
    const Vector3 view(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, aPoint.z);
    return CameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& aPoint) const { return ViewportToWorld(aPoint); }

Vector3 Camera::ScreenToWorldPoint(const Vector3& aPoint) const {
    return ViewportToWorld(ScreenToViewportPoint(aPoint));
}

// The z of aPoint is ignored: the ray starts at the near distance and aims at the same viewport
// spot at the far distance. Near and far must differ, or the direction has no length.
Ray Camera::ViewportPointToRay(const Vector3& aPoint) const {
    const Vector3 from = ViewportToWorld(Vector3(aPoint.x, aPoint.y, mNear));
    const Vector3 to = ViewportToWorld(Vector3(aPoint.x, aPoint.y, mFar));
    return Ray{from, Vector3::Normalize(to - from)};
}

Ray Camera::ScreenPointToRay(const Vector3& aPoint) const { return ViewportPointToRay(ScreenToViewportPoint(aPoint)); }

void Camera::Render() { Graphics::RenderCamera(*this); }

}  // namespace Engine
