/*
 * Ties one aspect of an object to the pages of a controller. Choosing a controller subscribes
 * Apply to its change event; Apply pushes the selected page's value to the owner, and UpdateState
 * goes the other way, reading the owner into that page's entry. The controller is held weakly, so
 * both do nothing once it is gone.
 */
#include "platform/toolkit/widget/GearBase.h"

#include "platform/toolkit/widget/Controller.h"
#include "platform/toolkit/widget/GObject.h"

namespace Toolkit {

GearBase::GearBase(GObject& aOwner, int aSlot) : mOwner(&aOwner), mSlot(aSlot) {
    // The default is the owner's state at the moment the gear is made, so pages without a value
    // return the owner to that look.
    if (aSlot == GObject::kColorGear) aOwner.GetGearColor(mDefault.color);
    if (aSlot == GObject::kAnimationGear) aOwner.GetGearAnimation(mDefault.playing, mDefault.frame);
}

GearBase::~GearBase() {
    // A freshly bound delegate equals the one that was added, because equality goes by object and
    // method, so no handle is kept. Without the removal, the event would call into a destroyed
    // gear.
    if (auto old = mController.lock()) old->OnChanged.Remove(Engine::Delegate<void()>::Bind(this, &GearBase::Apply));
}

void GearBase::Controller(const std::shared_ptr<Toolkit::Controller>& aController) {
    if (auto old = mController.lock()) old->OnChanged.Remove(Engine::Delegate<void()>::Bind(this, &GearBase::Apply));
    mController = aController;
    if (aController) aController->OnChanged.Add(Engine::Delegate<void()>::Bind(this, &GearBase::Apply));
    // Applied at once, so the owner matches the current page without waiting for the next page
    // change.
    Apply();
}

void GearBase::Apply() {
    const auto controller = mController.lock();
    if (!controller || !mOwner) return;
    const auto it = mValues.find(controller->SelectedPage());
    const GearValue& value = it != mValues.end() ? it->second : mDefault;
    if (mSlot == GObject::kColorGear) mOwner->SetGearColor(value.color);
    if (mSlot == GObject::kAnimationGear) mOwner->SetGearAnimation(value.playing, value.frame);
}

void GearBase::UpdateState() {
    const auto controller = mController.lock();
    if (!controller || !mOwner) return;
    // Starts from the default or the stored entry, so the fields that this slot does not read keep
    // their values.
    GearValue value = mDefault;
    if (const auto it = mValues.find(controller->SelectedPage()); it != mValues.end()) value = it->second;
    if (mSlot == GObject::kColorGear && !mOwner->GetGearColor(value.color)) return;
    if (mSlot == GObject::kAnimationGear && !mOwner->GetGearAnimation(value.playing, value.frame)) return;
    mValues[controller->SelectedPage()] = value;
}

}  // namespace Toolkit
