#pragma once

#include <vector>

#include "platform/engine/timeline/SignalMarker.h"
#include "platform/engine/timeline/TrackAsset.h"

namespace Engine {

/// A track of signals, bound to a scene object: while the director plays, each marker whose time
/// the playhead passes (a marker at 0 included, on the first frame) raises its signal on every
/// live SignalReceiver of the bound object, in component order. Markers are not raised by Evaluate
/// alone, nor while paused. An unbound track raises nothing. Main thread only.
class SignalTrack : public TrackAsset {
public:
    /// In any order; ones passed in the same frame are raised in time order.
    std::vector<SignalMarker> Markers;

    QV_PROPERTY double End() const override;
    QV_NO_SCRIPT void Crossed(double aFrom, double aTo, Object* aBinding, bool aPlaying) override;
};

}  // namespace Engine
