#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/presentation/animation/FacialAnimation.h"

namespace Quorvalin::Framework {

/// The facial clips of one skinned mesh renderer: named lists of envelopes, of which one clip plays
/// at a time, moved on by the steps given to Update. Playing another clip stops the current one
/// first; playing the current one again counts one more play of each of its envelopes without
/// rewinding them. Main thread only.
class FacialAnimationController : public Engine::Object {
public:
    explicit FacialAnimationController(const std::shared_ptr<Engine::SkinnedMeshRenderer>& aRenderer);

    /// Adds an envelope on the controller's renderer to the clip (made when new) and returns it;
    /// its weight is set to 0 at once.
    std::shared_ptr<FacialAnimation> AddFacialAmination(const std::string& aClipName, int aBlendShapeIndex,
                                                        float aStartTime, float aFadeinTime, float aFadeinStartWeight,
                                                        float aPlayingTime, float aPlayingWeight, float aFadeoutTime,
                                                        float aFadeoutEndWeight, int aShowCount, int aHideCount);
    /// Stops and removes the clip's first envelope on that blend shape; an unknown clip does nothing.
    void RemoveFacialAmination(const std::string& aClipName, int aBlendShapeIndex);
    /// Makes `aName` the current clip (stopping the previous one) and plays its envelopes. An unknown
    /// clip stops the previous one and plays nothing.
    void Play(const std::string& aName);
    /// Stops every envelope of the current clip; no clip is current after.
    void Stop();
    /// Steps every envelope of the current clip by `aDelta`.
    void Update(float aDelta);

private:
    using Envelopes = std::vector<std::shared_ptr<FacialAnimation>>;

    std::shared_ptr<Engine::SkinnedMeshRenderer> mRenderer;
    std::optional<std::string> mCurrentClipName;
    Envelopes* mCurrentAnimations = nullptr;  // the list in mAninations itself
    std::map<std::string, Envelopes> mAninations;
};

}  // namespace Quorvalin::Framework
