/*
 * Maps TypeInfo addresses to tween setters in one static table; lookup is by address alone, so a
 * setter registered for a base type is not found for a derived one.
 */
#include "platform/toolkit/tween/TweenPropTypeUtilsHelper.h"

namespace Toolkit {

std::map<const Engine::TypeInfo*, TweenPropSetter> TweenPropTypeUtilsHelper::propSetterMap;

TweenPropSetter TweenPropTypeUtilsHelper::GetPropSetter(const Engine::TypeInfo& aType) {
    const auto it = propSetterMap.find(&aType);
    return it != propSetterMap.end() ? it->second : TweenPropSetter();
}

void TweenPropTypeUtilsHelper::SetPropSetter(const Engine::TypeInfo& aType, const TweenPropSetter& aSetter) {
    if (aSetter)
        propSetterMap[&aType] = aSetter;
    else
        propSetterMap.erase(&aType);
}

}  // namespace Toolkit
