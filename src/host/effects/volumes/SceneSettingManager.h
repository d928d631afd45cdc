#pragma once

#include <memory>
#include <vector>

#include "platform/engine/scene/Component.h"

namespace Quorvalin::Public {

class SceneSettingVolume;
class SceneSettingVolumeGlobal;

/// Blends the scene fog every frame from where it stands: each enabled volume by how deep that point
/// lies in it, the rest of the weight from the global setting, into the render settings. The fog
/// switch and mode stay as the scene set them; with no volume counting and no global setting, or a
/// total weight of 0, the render settings are left as they are. Main thread only.
class SceneSettingManager : public Engine::Component {
public:
    /// Test the boxes on all three axes instead of X and Z only.
    bool volumeIn3D = false;

    static void Register(SceneSettingVolume& volume);
    static void Unregister(SceneSettingVolume& volume);
    /// The global setting; null for none.
    static void OvrrideGlobalSettingProxy(SceneSettingVolumeGlobal* settingProxy);
    /// With a global setting: its values, applied with weight 1.
    static void RevertToDefault();
    /// The enabled volumes, in registration order.
    QV_NO_SCRIPT static std::vector<std::shared_ptr<SceneSettingVolume>> Volumes();
    QV_NO_SCRIPT static std::shared_ptr<SceneSettingVolumeGlobal> GlobalSetting();

protected:
    void OnCreated() override;
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    // Shared by every manager; volumes leave the list when disabled, which destruction does first.
    static inline std::vector<std::weak_ptr<SceneSettingVolume>> volumeList;
    static inline std::weak_ptr<SceneSettingVolumeGlobal> globalSettingProxy;
};

}  // namespace Quorvalin::Public
