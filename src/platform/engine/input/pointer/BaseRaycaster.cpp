/*
 * Keeps a function-local list of enabled raycasters, appended to on enable and erased from on
 * disable, which EventSystem copies before each raycast.
 */
#include "platform/engine/input/pointer/BaseRaycaster.h"

#include <algorithm>

namespace Engine {
namespace {

std::vector<BaseRaycaster*>& Live() {
    static std::vector<BaseRaycaster*> raycasters;
    return raycasters;
}

}  // namespace

const std::vector<BaseRaycaster*>& BaseRaycaster::AllLive() { return Live(); }

void BaseRaycaster::OnEnabled() { Live().push_back(this); }

void BaseRaycaster::OnDisabled() { std::erase(Live(), this); }

}  // namespace Engine
