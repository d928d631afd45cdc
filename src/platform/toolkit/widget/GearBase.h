#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/Color.h"
#include "base/Object.h"
#include "platform/toolkit/widget/GearValue.h"

namespace Toolkit {

class Controller;
class GObject;

/// A gear: values of one aspect of an object per page of a controller, applied when the page
/// changes. Kinds: the colour gear (slot 4) and the animation gear (slot 5).
class GearBase : public Engine::Object {
public:
    GearBase(GObject& aOwner, int aSlot);
    ~GearBase() override;

    QV_PROPERTY std::shared_ptr<Toolkit::Controller> Controller() const { return mController.lock(); }
    /// Follows `aController`'s pages from now on.
    QV_PROPERTY void Controller(const std::shared_ptr<Toolkit::Controller>& aController);
    QV_PROPERTY int Slot() const { return mSlot; }

    /// Sets the value of `aPage`; the value of pages without their own is the default.
    QV_NO_SCRIPT void SetValue(const std::string& aPage, const GearValue& aValue) { mValues[aPage] = aValue; }
    /// Gives the owner the value of the controller's current page.
    void Apply();
    /// Stores the owner's current state as the value of the controller's current page.
    void UpdateState();

private:
    GObject* mOwner;  // the owner holds its gears
    int mSlot;
    std::weak_ptr<Toolkit::Controller> mController;
    std::map<std::string, GearValue> mValues;
    GearValue mDefault;
};

}  // namespace Toolkit
