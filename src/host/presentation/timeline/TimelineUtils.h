#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/core/JsIntegration.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/timeline/PlayableDirector.h"
#include "platform/engine/timeline/TrackAsset.h"

namespace Quorvalin::Framework {

/// The scripts' helpers for timelines: the callbacks that audio and damage-text clips call, and
/// binding of objects to a director's tracks by track name. Main thread only.
class TimelineUtils {
public:
    /// Called by damage-text clips as they start; none: they do nothing. Set by the scripts; a
    /// callback of a script environment that has been disposed does nothing.
    static JsIntegration::ActionDamageText DamageTextCallback;
    /// Called with the sound event name by audio clips as they start; none: they do nothing.
    static JsIntegration::ActionString AudioCallback;

    /// The names of the tracks of the director's timeline, in output order; an output without a
    /// track is skipped.
    static std::vector<std::string> TimelineTrackNameArr(Engine::PlayableDirector& director);
    /// Binds `aObj` to the first track named `aTrack` (exactly); without one, warns "bind object
    /// {0} to timeline track failed, track {1} was not found".
    static void TimelineBindTo(Engine::PlayableDirector& director, Engine::SceneObject& aObj,
                               const std::string& aTrack);
    /// The same, binding the animator component itself.
    static void TimelineBindTo(Engine::PlayableDirector& director, Engine::Animator& aObj, const std::string& aTrack);
    /// Binds the animator's object to the first track named `aTrack` that is exactly an animation
    /// track, then points that track's clips at the controller's clips of the same names. This
    /// changes the timeline asset, for every director that plays it. Warns as TimelineBindTo
    /// when no such track exists.
    static void TimelineBindAnimation(Engine::PlayableDirector& director, Engine::Animator& aObj,
                                      const std::string& aTrack);

    /// The scene object that the director on `aOwner` binds to `aTrack`; null when there is no
    /// director, no binding, or the binding is something else.
    QV_NO_SCRIPT static std::shared_ptr<Engine::SceneObject> BoundSceneObject(Engine::SceneObject& aOwner,
                                                                              Engine::TrackAsset& aTrack);

private:
    static void BindTrackAnimation(Engine::TrackAsset& aTrack, Engine::Animator& aAnim);
    static void BindByName(Engine::PlayableDirector& aDirector, Engine::Object& aObj, const std::string& aTrack);
};

}  // namespace Quorvalin::Framework
