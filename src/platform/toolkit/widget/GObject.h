#pragma once

#include <array>
#include <memory>
#include <string>

#include "base/Color.h"
#include "base/Object.h"
#include "base/Rect.h"
#include "base/Vector2.h"
#include "platform/toolkit/display/UpdateContext.h"
#include "platform/toolkit/event/EventListener.h"

namespace Toolkit {

class Controller;
class DisplayObject;
class GComponent;
class GearBase;
class PackageItem;

/// A widget of the toolkit. Coordinates are pixels with y down; (X, Y) is the top-left corner of
/// the object in its parent, or its pivot when PivotAsAnchor is set. Main thread only.
class GObject : public Engine::Object {
public:
    /// Gear slots: 4 colour, 5 animation.
    static constexpr int kGearCount = 8;
    static constexpr int kColorGear = 4;
    static constexpr int kAnimationGear = 5;

    GObject();
    ~GObject() override;

    /// The class name as written in a dump: "GObject", "GImage", ...
    QV_PROPERTY virtual std::string ClassName() const { return "GObject"; }
    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY void Name(const std::string& aName);
    QV_PROPERTY std::string Id() const { return mId; }
    QV_PROPERTY void Id(const std::string& aId) { mId = aId; }

    QV_PROPERTY float X() const { return mPosition.x; }
    QV_PROPERTY void X(float aX) { SetXY(aX, mPosition.y); }
    QV_PROPERTY float Y() const { return mPosition.y; }
    QV_PROPERTY void Y(float aY) { SetXY(mPosition.x, aY); }
    void SetXY(float aX, float aY);
    QV_PROPERTY float Width() const { return mSize.x; }
    QV_PROPERTY void Width(float aWidth) { SetSize(aWidth, mSize.y); }
    QV_PROPERTY float Height() const { return mSize.y; }
    QV_PROPERTY void Height(float aHeight) { SetSize(mSize.x, aHeight); }
    virtual void SetSize(float aWidth, float aHeight);
    /// Pivot as fractions of the size, (0, 0) the top left.
    QV_PROPERTY Engine::Vector2 Pivot() const { return mPivot; }
    void SetPivot(float aX, float aY, bool aAsAnchor = false);
    QV_PROPERTY bool PivotAsAnchor() const { return mPivotAsAnchor; }
    QV_PROPERTY Engine::Vector2 Scale() const { return mScale; }
    QV_PROPERTY void Scale(const Engine::Vector2& aScale);
    /// Degrees, clockwise.
    QV_PROPERTY float Rotation() const { return mRotation; }
    QV_PROPERTY void Rotation(float aDegrees);
    QV_PROPERTY virtual float Alpha() const { return mAlpha; }
    QV_PROPERTY virtual void Alpha(float aAlpha);
    QV_PROPERTY bool Visible() const { return mVisible; }
    QV_PROPERTY void Visible(bool aVisible);
    QV_PROPERTY bool Touchable() const { return mTouchable; }
    QV_PROPERTY void Touchable(bool aTouchable);
    /// Whether the object is in the display tree of the stage.
    QV_PROPERTY bool OnStage() const;

    QV_PROPERTY virtual std::string Text() const { return ""; }
    QV_PROPERTY virtual void Text(const std::string& aText) { (void)aText; }
    QV_PROPERTY virtual std::string Icon() const { return ""; }
    QV_PROPERTY virtual void Icon(const std::string& aUrl) { (void)aUrl; }

    QV_PROPERTY std::shared_ptr<GComponent> Parent() const { return mParent.lock(); }
    QV_PROPERTY std::shared_ptr<Toolkit::DisplayObject> DisplayObject() const { return mDisplayObject; }
    /// The package item this object was made from, if any, and its address "ui://package/item".
    QV_PROPERTY std::shared_ptr<Toolkit::PackageItem> PackageItem() const { return mPackageItem.lock(); }
    QV_PROPERTY std::string ResourceURL() const;

    /// A point of this object (pixels from its top left) in stage coordinates.
    Engine::Vector2 LocalToGlobal(const Engine::Vector2& aPoint) const;
    /// A stage point in this object's coordinates.
    Engine::Vector2 GlobalToLocal(const Engine::Vector2& aPoint) const;
    /// `aRect` of this object in the space of `aTarget`; null means the stage.
    Engine::Rect TransformRect(const Engine::Rect& aRect, GObject* aTarget) const;

    /// Touch events: onClick after a press and release on the object; touch begin and end.
    const std::shared_ptr<EventListener> onClick = std::make_shared<EventListener>("onClick");
    const std::shared_ptr<EventListener> onTouchBegin = std::make_shared<EventListener>("onTouchBegin");
    const std::shared_ptr<EventListener> onTouchEnd = std::make_shared<EventListener>("onTouchEnd");

    /// The gear in slot `aIndex` (0 to 7), made on first use; null for another index.
    std::shared_ptr<GearBase> GetGear(int aIndex);
    /// Stores the object's current state into gear `aIndex` for its controller's current page.
    void UpdateGear(int aIndex);

    /// Removes the object from its parent and destroys what it shows. Further calls do nothing.
    virtual void Dispose();
    QV_PROPERTY bool IsDisposed() const { return mDisposed; }

    /// Per-frame step of the stage while visible.
    QV_NO_SCRIPT virtual void Update(UpdateContext& aContext);
    QV_NO_SCRIPT void SetParentInternal(const std::shared_ptr<GComponent>& aParent) { mParent = aParent; }
    QV_NO_SCRIPT void SetPackageItem(const std::shared_ptr<Toolkit::PackageItem>& aItem) { mPackageItem = aItem; }
    /// What the colour and animation gears read and write; false when the object has none.
    QV_NO_SCRIPT virtual bool GetGearColor(Engine::Color& aColor) const {
        (void)aColor;
        return false;
    }
    QV_NO_SCRIPT virtual void SetGearColor(const Engine::Color& aColor) { (void)aColor; }
    QV_NO_SCRIPT virtual bool GetGearAnimation(bool& aPlaying, int& aFrame) const {
        (void)aPlaying;
        (void)aFrame;
        return false;
    }
    QV_NO_SCRIPT virtual void SetGearAnimation(bool aPlaying, int aFrame) {
        (void)aPlaying;
        (void)aFrame;
    }
    /// Raises `aListener` with a context of this object.
    QV_NO_SCRIPT void Raise(const EventListener& aListener, const Engine::Vector2& aPosition, int aButton);

protected:
    virtual void HandleSizeChanged() {}
    void Place();
    Engine::Vector2 TopLeft() const;

private:
    std::string mName;
    std::string mId;
    Engine::Vector2 mPosition{0, 0};
    Engine::Vector2 mSize{0, 0};
    Engine::Vector2 mPivot{0, 0};
    Engine::Vector2 mScale{1, 1};
    float mRotation = 0;
    float mAlpha = 1;
    bool mPivotAsAnchor = false;
    bool mVisible = true;
    bool mTouchable = true;
    bool mDisposed = false;
    std::weak_ptr<GComponent> mParent;
    std::weak_ptr<Toolkit::PackageItem> mPackageItem;
    std::shared_ptr<Toolkit::DisplayObject> mDisplayObject;
    std::array<std::shared_ptr<GearBase>, kGearCount> mGears;
};

}  // namespace Toolkit
