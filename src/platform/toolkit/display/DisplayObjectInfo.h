#pragma once

#include <memory>

#include "platform/engine/scene/Component.h"

namespace Toolkit {

class DisplayObject;

/// Sits on the scene object of a display object and leads back to it.
class DisplayObjectInfo : public Engine::Component {
public:
    /// The display object; null once it is gone.
    QV_PROPERTY std::shared_ptr<Toolkit::DisplayObject> DisplayObject() const;
    /// The display object sets and clears this itself.
    QV_NO_SCRIPT void DisplayObject(Toolkit::DisplayObject* aObject) { mDisplayObject = aObject; }

private:
    Toolkit::DisplayObject* mDisplayObject = nullptr;
};

}  // namespace Toolkit
