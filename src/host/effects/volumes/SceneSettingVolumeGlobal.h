#pragma once

#include "host/effects/volumes/Setting.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::Public {

/// The scene's fog outside every volume: it fills the weight the volumes leave. Main thread only.
class SceneSettingVolumeGlobal : public Engine::Component {
public:
    Setting globalFog;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace Quorvalin::Public
