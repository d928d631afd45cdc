#pragma once

#include <map>
#include <memory>

#include "base/Delegate.h"
#include "base/Object.h"
#include "base/TypeInfo.h"
#include "platform/toolkit/tween/TweenPropType.h"
#include "platform/toolkit/tween/TweenValue.h"

namespace Toolkit {

/// Sets a tween's property on a target of one type.
using TweenPropSetter =
    Engine::Delegate<void(std::shared_ptr<Engine::Object> obj, TweenPropType propType, TweenValue value)>;

/// Tween property setters by the exact run-time type of the target, asked before the toolkit's
/// own handling of a target that is no transform. Empty unless a caller registers setters.
class TweenPropTypeUtilsHelper {
public:
    QV_NO_SCRIPT static std::map<const Engine::TypeInfo*, TweenPropSetter> propSetterMap;

    /// The setter registered for exactly `aType`, or null.
    static TweenPropSetter GetPropSetter(const Engine::TypeInfo& aType);
    /// Registers `aSetter` for `aType`; a null setter removes the entry.
    static void SetPropSetter(const Engine::TypeInfo& aType, const TweenPropSetter& aSetter);
};

}  // namespace Toolkit
