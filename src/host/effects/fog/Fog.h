#pragma once

#include "host/effects/fog/FogMeshComponent.h"

namespace Quorvalin::MatLib {

/// The first fog plane: on its first frame it builds a fixed 60 x 60 demonstration grid with a
/// cleared square and covers the outer rectangle with one quad; the grid itself is not drawn.
class QV_NO_SCRIPT Fog : public FogMeshComponent {
protected:
    void OnFirstFrame() override;
};

}  // namespace Quorvalin::MatLib
