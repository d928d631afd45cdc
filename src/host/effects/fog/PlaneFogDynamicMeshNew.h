#pragma once

#include "host/effects/fog/FogMeshComponent.h"

namespace Quorvalin::MatLib {

/// The second fog plane: on its first frame it builds a fixed 60 x 60 demonstration grid with a
/// cleared square and meshes the frame, every vertex of the vertex grid (its fog distance as height)
/// and one quad per fogged extended cell.
class QV_NO_SCRIPT PlaneFogDynamicMeshNew : public FogMeshComponent {
protected:
    void OnFirstFrame() override;
};

}  // namespace Quorvalin::MatLib
