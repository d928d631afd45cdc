#pragma once

#include <limits>
#include <vector>

#include "platform/engine/physics/RayHit.h"
#include "platform/engine/render/Ray.h"

namespace Engine {

/// Ray casts against the live 3D colliders. Main thread only.
class PhysicsScene {
public:
    /// The nearest collider that `aRay` meets within `aMaxDistance`, among objects whose layer is in
    /// `aLayerMask` (default every layer). Returns false and leaves `aHit` empty on a miss.
    static bool Raycast(const Ray& aRay, RayHit& aHit, float aMaxDistance = std::numeric_limits<float>::infinity(),
                        int aLayerMask = -1);
    /// Every collider that `aRay` meets within `aMaxDistance`, nearest first.
    static std::vector<RayHit> RaycastAll(const Ray& aRay, float aMaxDistance = std::numeric_limits<float>::infinity(),
                                          int aLayerMask = -1);

private:
    friend class Collider;
    static std::vector<Collider*>& Colliders();
};

}  // namespace Engine
