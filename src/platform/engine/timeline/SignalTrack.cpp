#include "platform/engine/timeline/SignalTrack.h"

#include <algorithm>

#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/timeline/SignalReceiver.h"

namespace Engine {

double SignalTrack::End() const {
    double end = TrackAsset::End();
    for (const auto& m : Markers) end = std::max(end, m.Time);
    return end;
}

void SignalTrack::Crossed(double aFrom, double aTo, Object* aBinding, bool aPlaying) {
    auto* target = dynamic_cast<SceneObject*>(aBinding);
    if (!aPlaying || !target || target->IsDestroyed()) return;
    std::vector<SignalMarker> passed;
    for (const auto& m : Markers)
        if (m.Time > aFrom && m.Time <= aTo) passed.push_back(m);
    std::stable_sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.Time < b.Time; });
    const auto keep = SharedFrom(target);  // a receiver may destroy the object
    for (const auto& m : passed)
        for (const auto& receiver : target->GetAll<SignalReceiver>())
            if (receiver->IsActiveAndEnabled()) receiver->OnSignal(m.Signal);
}

}  // namespace Engine
