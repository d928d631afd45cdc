#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/widget/GObject.h"

namespace Toolkit {

class Controller;

/// A widget that holds children, in drawing order (the last on top), and controllers. With
/// Clipping set, children are cut to its rectangle.
class GComponent : public GObject {
public:
    GComponent();

    std::string ClassName() const override { return "GComponent"; }

    /// Adds `aChild` at the end; a child of another parent moves here.
    std::shared_ptr<GObject> AddChild(const std::shared_ptr<GObject>& aChild);
    /// Adds `aChild` at `aIndex`, clamped to 0..NumChildren.
    std::shared_ptr<GObject> AddChildAt(const std::shared_ptr<GObject>& aChild, int aIndex);
    /// Takes `aChild` out (it stays alive and may be added again); false when it is no child.
    bool RemoveChild(GObject& aChild);
    /// Takes out and disposes every child.
    void RemoveChildren();
    QV_PROPERTY int NumChildren() const { return static_cast<int>(mChildren.size()); }
    /// Null when out of range.
    std::shared_ptr<GObject> GetChildAt(int aIndex) const;
    /// The first child of that name, or null.
    std::shared_ptr<GObject> GetChild(const std::string& aName) const;
    int GetChildIndex(const GObject& aChild) const;

    QV_PROPERTY bool Clipping() const { return mClipping; }
    QV_PROPERTY void Clipping(bool aClip);

    /// A null controller is ignored.
    void AddController(const std::shared_ptr<Controller>& aController) {
        if (aController) mControllers.push_back(aController);
    }
    /// The controller of that name, or null.
    std::shared_ptr<Controller> GetController(const std::string& aName) const;
    QV_PROPERTY std::vector<std::shared_ptr<Controller>> Controllers() const { return mControllers; }

    void Dispose() override;

private:
    std::vector<std::shared_ptr<GObject>> mChildren;
    std::vector<std::shared_ptr<Controller>> mControllers;
    bool mClipping = false;
};

}  // namespace Toolkit
