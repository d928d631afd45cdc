#pragma once

#include <memory>

#include "host/effects/fog/FogMeshComponent.h"
#include "host/effects/fog/PlaneFogSetting.h"

namespace Quorvalin::MatLib {

/// The first fog plane: on its first frame it builds a fixed 60 x 60 demonstration grid with a
/// cleared square and covers the outer rectangle with one quad; the grid itself is not drawn.
class QV_NO_SCRIPT Fog : public FogMeshComponent {
public:
    const std::shared_ptr<PlaneFogSetting>& Setting() const { return mSetting; }

protected:
    void OnFirstFrame() override;

private:
    std::shared_ptr<PlaneFogSetting> mSetting;
};

}  // namespace Quorvalin::MatLib
