/*
 * Draws a filled rectangle through an engine image, and can host another display object that it
 * then owns. The hosted object becomes a child in the display tree, fills the graph's size and
 * takes its alpha. Updates and disposal are passed on to it from here.
 */
#include "platform/toolkit/widget/GGraph.h"

#include "platform/engine/canvas/Image.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/toolkit/display/DisplayObject.h"

namespace Toolkit {

GGraph::GGraph() {
    mFill = DisplayObject()->GameObject()->Add<Engine::Image>();
    // Matches the initial mColor, whose alpha is 0.
    mFill->Enabled(false);
    DisplayObject()->Graphics(mFill);
}

void GGraph::DrawRect(const Engine::Color& aColor) {
    mColor = aColor;
    mFill->Color(aColor);
    mFill->Enabled(aColor.a > 0);
}

void GGraph::Alpha(float aAlpha) {
    GObject::Alpha(aAlpha);
    // Passes on the alpha the base has stored, which may differ from the argument.
    if (mNative) mNative->Alpha(GObject::Alpha());
}

void GGraph::SetNativeObject(const std::shared_ptr<Toolkit::DisplayObject>& aObject) {
    // Setting the hosted object again must stop here, or the next line would dispose the object
    // being kept.
    if (mNative == aObject) return;
    if (mNative) mNative->Dispose();
    mNative = aObject;
    if (!aObject) return;
    aObject->SetParent(DisplayObject().get());
    aObject->Place(Engine::Vector2(0, 0), Engine::Vector2(Width(), Height()), Engine::Vector2(0, 0), 0,
                   Engine::Vector2(1, 1));
    aObject->Alpha(GObject::Alpha());
}

// SetSize calls this after storing the new size, so Width() and Height() are already current.
void GGraph::HandleSizeChanged() {
    if (mNative)
        mNative->Place(Engine::Vector2(0, 0), Engine::Vector2(Width(), Height()), Engine::Vector2(0, 0), 0,
                       Engine::Vector2(1, 1));
}

bool GGraph::GetGearColor(Engine::Color& aColor) const {
    aColor = mColor;
    return true;
}

void GGraph::Update(UpdateContext& aContext) {
    GObject::Update(aContext);
    if (mNative && !mNative->IsDisposed()) mNative->Update(aContext);
}

void GGraph::Dispose() {
    if (IsDisposed()) return;
    if (mNative) mNative->Dispose();
    GObject::Dispose();
}

}  // namespace Toolkit
