#pragma once

#include <memory>
#include <string>

#include "base/Object.h"
#include "base/Vector2.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/toolkit/display/UpdateContext.h"

namespace Toolkit {

class GObject;

/// What a toolkit object shows: a scene object with a rectangle transform on the stage's canvas.
/// The object carries a DisplayObjectInfo that leads back here. Positions are in the parent's
/// space, in pixels, with y down from the parent's top left. Main thread only.
class DisplayObject : public Engine::Object {
public:
    explicit DisplayObject(const std::string& aName = "DisplayObject");
    ~DisplayObject() override;

    /// The scene object behind this display object; null once disposed.
    QV_PROPERTY std::shared_ptr<Engine::SceneObject> GameObject() const;
    /// The toolkit object that shows itself through this display object, if any.
    QV_PROPERTY std::shared_ptr<GObject> Owner() const;
    /// The owner sets this, and clears it when it goes.
    QV_NO_SCRIPT void Owner(GObject* aOwner) { mOwner = aOwner; }
    QV_PROPERTY std::string Name() const;
    QV_PROPERTY void Name(const std::string& aName);

    /// Whether the scene object lies under the stage's root.
    QV_PROPERTY bool OnStage() const;
    QV_PROPERTY bool Visible() const { return mVisible; }
    QV_PROPERTY void Visible(bool aVisible);
    QV_PROPERTY virtual float Alpha() const { return mAlpha; }
    QV_PROPERTY virtual void Alpha(float aAlpha);
    /// Whether touches stop at this object and its children. Default true.
    QV_PROPERTY bool Touchable() const { return mTouchable; }
    QV_PROPERTY void Touchable(bool aTouchable);

    /// Places the rectangle: top-left corner, size, pivot (fractions, y down), rotation in degrees
    /// and scale.
    QV_NO_SCRIPT void Place(const Engine::Vector2& aTopLeft, const Engine::Vector2& aSize,
                            const Engine::Vector2& aPivot, float aRotation, const Engine::Vector2& aScale);
    /// Makes this display object the child of `aParent` at `aIndex` (-1: last).
    QV_NO_SCRIPT void SetParent(DisplayObject* aParent, int aIndex = -1);
    /// Hides children outside the rectangle.
    QV_NO_SCRIPT void Clip(bool aClip);

    /// The graphic that draws this object, if any.
    QV_NO_SCRIPT Engine::Graphic* Graphics() const;
    QV_NO_SCRIPT void Graphics(const std::shared_ptr<Engine::Graphic>& aGraphic) { mGraphic = aGraphic; }
    /// The name of the native texture this object draws with; empty when none.
    QV_PROPERTY std::string TextureName() const;

    /// Called once a frame by the stage while the object is visible.
    QV_NO_SCRIPT virtual void Update(UpdateContext& aContext) { (void)aContext; }

    /// Destroys the scene object.
    virtual void Dispose();
    QV_PROPERTY bool IsDisposed() const { return mDisposed; }

protected:
    Engine::RectTransform& Rect() const;
    Engine::CanvasGroup& Group();

    std::shared_ptr<Engine::SceneObject> mObject;

private:
    GObject* mOwner = nullptr;
    std::weak_ptr<Engine::Graphic> mGraphic;
    std::weak_ptr<Engine::CanvasGroup> mGroup;
    float mAlpha = 1;
    bool mVisible = true;
    bool mTouchable = true;
    bool mDisposed = false;
};

}  // namespace Toolkit
