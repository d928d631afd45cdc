/*
 * Holds a widget's state and pushes it into the display object that shows it. Geometry setters
 * store their value and call Place(), which hands over position, size, pivot, rotation and scale
 * together. The widget also converts points to and from the stage, makes gears on demand and
 * raises touch events. Dispose() detaches it from its parent and ends the display object; the
 * destructor also does the latter, for a widget that was never disposed.
 */
#include "platform/toolkit/widget/GObject.h"

#include "platform/toolkit/display/DisplayObject.h"
#include "platform/toolkit/display/TouchTarget.h"
#include "platform/toolkit/package/PackageItem.h"
#include "platform/toolkit/package/UIPackage.h"
#include "platform/toolkit/widget/GComponent.h"
#include "platform/toolkit/widget/GearBase.h"

namespace Toolkit {

GObject::GObject() : mDisplayObject(std::make_shared<Toolkit::DisplayObject>("GObject")) {
    // The display object and the touch target are given a plain pointer to this widget, which the
    // destructor has to take back.
    mDisplayObject->Owner(this);
    if (auto object = mDisplayObject->GameObject()) object->Add<TouchTarget>()->Target(this);
}

GObject::~GObject() {
    if (mDisplayObject) {
        // Others may share the display object and outlive the widget, so both back pointers are
        // cleared before it is disposed.
        mDisplayObject->Owner(nullptr);
        if (auto object = mDisplayObject->GameObject())
            if (auto target = object->Get<TouchTarget>()) target->Target(nullptr);
        mDisplayObject->Dispose();
    }
}

void GObject::Name(const std::string& aName) {
    mName = aName;
    // An empty name shows as the class name in the display tree, while Name() still returns the
    // empty string.
    mDisplayObject->Name(aName.empty() ? ClassName() : aName);
}

// With the pivot as anchor, the position is where the pivot lies: position (100, 50), size (40,
// 20) and pivot (0.5, 0.5) give (80, 40).
Engine::Vector2 GObject::TopLeft() const {
    if (!mPivotAsAnchor) return mPosition;
    return Engine::Vector2(mPosition.x - mPivot.x * mSize.x, mPosition.y - mPivot.y * mSize.y);
}

void GObject::Place() { mDisplayObject->Place(TopLeft(), mSize, mPivot, mRotation, mScale); }

void GObject::SetXY(float aX, float aY) {
    mPosition = Engine::Vector2(aX, aY);
    Place();
}

void GObject::SetSize(float aWidth, float aHeight) {
    if (aWidth < 0) aWidth = 0;
    if (aHeight < 0) aHeight = 0;
    // Compared after negative sizes became 0, so setting a width of -5 on an empty widget changes
    // nothing.
    if (aWidth == mSize.x && aHeight == mSize.y) return;
    mSize = Engine::Vector2(aWidth, aHeight);
    Place();
    // Comes last, so an override reads the new size and finds the display object already placed.
    HandleSizeChanged();
}

void GObject::SetPivot(float aX, float aY, bool aAsAnchor) {
    mPivot = Engine::Vector2(aX, aY);
    mPivotAsAnchor = aAsAnchor;
    Place();
}

void GObject::Scale(const Engine::Vector2& aScale) {
    mScale = aScale;
    Place();
}

void GObject::Rotation(float aDegrees) {
    mRotation = aDegrees;
    Place();
}

void GObject::Alpha(float aAlpha) {
    mDisplayObject->Alpha(aAlpha);
    // Read back so that Alpha() reports the value the display object kept.
    mAlpha = mDisplayObject->Alpha();
}

void GObject::Visible(bool aVisible) {
    mVisible = aVisible;
    mDisplayObject->Visible(aVisible);
}

void GObject::Touchable(bool aTouchable) {
    mTouchable = aTouchable;
    mDisplayObject->Touchable(aTouchable);
}

bool GObject::OnStage() const { return !mDisposed && mDisplayObject->OnStage(); }

std::string GObject::ResourceURL() const {
    // The item is held weakly and may be gone, as may its package; the address is then empty.
    const auto item = mPackageItem.lock();
    const auto package = item ? item->Owner() : nullptr;
    return package ? "ui://" + package->Id() + "/" + item->id : "";
}

// Climbs the parents, scaling the point and adding the top left at each level: at (10, 20) with
// scale 2, the point (3, 4) becomes (16, 28) in the parent. The topmost object ends the walk
// without applying its own position or scale, so its space counts as the stage.
Engine::Vector2 GObject::LocalToGlobal(const Engine::Vector2& aPoint) const {
    Engine::Vector2 point = aPoint;
    for (const GObject* o = this; o; o = o->mParent.lock().get()) {
        const auto parent = o->mParent.lock();
        if (!parent) break;
        const Engine::Vector2 topLeft = o->TopLeft();
        point = Engine::Vector2(topLeft.x + point.x * o->mScale.x, topLeft.y + point.y * o->mScale.y);
    }
    return point;
}

// Maps (0, 0) and (1, 1) to the stage and inverts the offset and scale they show. If they land on
// (10, 20) and (12, 22), the scale is 2 and the stage point (16, 28) becomes (3, 4). An axis
// scaled to 0 cannot be inverted and gives 0.
Engine::Vector2 GObject::GlobalToLocal(const Engine::Vector2& aPoint) const {
    const Engine::Vector2 origin = LocalToGlobal(Engine::Vector2(0, 0));
    const Engine::Vector2 unit = LocalToGlobal(Engine::Vector2(1, 1));
    const float sx = unit.x - origin.x, sy = unit.y - origin.y;
    return Engine::Vector2(sx != 0 ? (aPoint.x - origin.x) / sx : 0, sy != 0 ? (aPoint.y - origin.y) / sy : 0);
}

// Carries two opposite corners through stage space and measures between them, so a negative scale
// on an axis gives a negative extent there.
Engine::Rect GObject::TransformRect(const Engine::Rect& aRect, GObject* aTarget) const {
    Engine::Vector2 a = LocalToGlobal(Engine::Vector2(aRect.x, aRect.y));
    Engine::Vector2 b = LocalToGlobal(Engine::Vector2(aRect.x + aRect.width, aRect.y + aRect.height));
    if (aTarget) {
        a = aTarget->GlobalToLocal(a);
        b = aTarget->GlobalToLocal(b);
    }
    return Engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

std::shared_ptr<GearBase> GObject::GetGear(int aIndex) {
    if (aIndex < 0 || aIndex >= kGearCount) return nullptr;
    auto& gear = mGears[static_cast<size_t>(aIndex)];
    if (!gear) gear = std::make_shared<GearBase>(*this, aIndex);
    return gear;
}

void GObject::UpdateGear(int aIndex) {
    if (aIndex < 0 || aIndex >= kGearCount) return;
    // Makes no gear, unlike GetGear: an empty slot has no state to store.
    if (const auto& gear = mGears[static_cast<size_t>(aIndex)]) gear->UpdateState();
}

void GObject::Update(UpdateContext& aContext) { mDisplayObject->Update(aContext); }

void GObject::Raise(const EventListener& aListener, const Engine::Vector2& aPosition, int aButton) {
    // Checked first so that a listener without handlers costs no context.
    if (aListener.IsEmpty() || mDisposed) return;
    auto context = std::make_shared<EventContext>();
    context->Sender(std::static_pointer_cast<GObject>(shared_from_this()));
    context->type = aListener.Type();
    context->inputPosition = aPosition;
    context->button = aButton;
    aListener.Call(context);
}

void GObject::Dispose() {
    if (mDisposed) return;
    // Set before the teardown, so a nested call returns at the check above.
    mDisposed = true;
    // Finds no parent when RemoveChildren is the caller, since it has already cleared the link.
    if (auto parent = mParent.lock()) parent->RemoveChild(*this);
    for (auto& gear : mGears) gear = nullptr;
    // Handlers may hold a strong reference to this widget; clearing them breaks such a cycle.
    onClick->Clear();
    onTouchBegin->Clear();
    onTouchEnd->Clear();
    mDisplayObject->Dispose();
}

}  // namespace Toolkit
