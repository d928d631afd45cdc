/*
 * Turns the raw back pointer into shared ownership, which requires that a shared pointer already
 * owns the display object.
 */
#include "platform/toolkit/display/DisplayObjectInfo.h"

#include "platform/toolkit/display/DisplayObject.h"

namespace Toolkit {

std::shared_ptr<Toolkit::DisplayObject> DisplayObjectInfo::DisplayObject() const {
    if (!mDisplayObject) return nullptr;
    return std::static_pointer_cast<Toolkit::DisplayObject>(mDisplayObject->shared_from_this());
}

}  // namespace Toolkit
