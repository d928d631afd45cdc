/*
 * Hands itself to SceneSettingManager as the single global setting when enabled, and empties that
 * slot when disabled.
 */
#include "host/effects/volumes/SceneSettingVolumeGlobal.h"

#include "host/effects/volumes/SceneSettingManager.h"

namespace Quorvalin::Public {

void SceneSettingVolumeGlobal::OnEnabled() { SceneSettingManager::OvrrideGlobalSettingProxy(this); }
void SceneSettingVolumeGlobal::OnDisabled() { SceneSettingManager::OvrrideGlobalSettingProxy(nullptr); }

}  // namespace Quorvalin::Public
