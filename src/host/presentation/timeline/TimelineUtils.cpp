/*
 * Finds tracks by name among the outputs of a director's timeline and changes what the director
 * binds to them. The binding searches walk the outputs in order and stop at the first match; one
 * that finds nothing logs a warning and changes nothing. The two script callbacks live here as
 * plain statics, which the clip behaviours read when they start. BoundSceneObject goes the other
 * way, from a track to its bound object, for the track mixers.
 */
#include "host/presentation/timeline/TimelineUtils.h"

#include <typeinfo>

#include "host/core/log/Log.h"
#include "platform/engine/timeline/AnimationPlayableAsset.h"
#include "platform/engine/timeline/AnimationTrack.h"

namespace Quorvalin::Framework {

JsIntegration::ActionDamageText TimelineUtils::DamageTextCallback;
JsIntegration::ActionString TimelineUtils::AudioCallback;

namespace {

// A director without a timeline gives an empty list, so callers need no null check of their own.
std::vector<Engine::PlayableBinding> OutputsOf(const Engine::PlayableDirector& aDirector) {
    const auto timeline = aDirector.PlayableAsset();
    return timeline ? timeline->Outputs() : std::vector<Engine::PlayableBinding>();
}

}  // namespace

std::vector<std::string> TimelineUtils::TimelineTrackNameArr(Engine::PlayableDirector& director) {
    std::vector<std::string> names;
    for (const auto& output : OutputsOf(director))
        if (output.SourceObject) names.push_back(output.SourceObject->Name());
    return names;
}

void TimelineUtils::BindByName(Engine::PlayableDirector& aDirector, Engine::Object& aObj, const std::string& aTrack) {
    for (const auto& output : OutputsOf(aDirector)) {
        // With two tracks of the same name, the later one keeps its binding.
        if (!output.SourceObject || output.SourceObject->Name() != aTrack) continue;
        aDirector.SetGenericBinding(*output.SourceObject, &aObj);
        return;
    }
    Log::Warn("bind object {0} to timeline track failed, track {1} was not found", aObj.ToString(), aTrack);
}

void TimelineUtils::TimelineBindTo(Engine::PlayableDirector& director, Engine::SceneObject& aObj,
                                   const std::string& aTrack) {
    BindByName(director, aObj, aTrack);
}

void TimelineUtils::TimelineBindTo(Engine::PlayableDirector& director, Engine::Animator& aObj,
                                   const std::string& aTrack) {
    BindByName(director, aObj, aTrack);
}

void TimelineUtils::TimelineBindAnimation(Engine::PlayableDirector& director, Engine::Animator& aObj,
                                          const std::string& aTrack) {
    for (const auto& output : OutputsOf(director)) {
        const auto& track = output.SourceObject;
        // Exactly the engine's animation track: a track derived from it is passed over.
        if (!track || track->Name() != aTrack) continue;
        const Engine::TrackAsset& source = *track;
        // typeid on a reference gives the dynamic type; a track of the right name but another type
        // does not end the search.
        if (typeid(source) != typeid(Engine::AnimationTrack)) continue;
        const auto owner = aObj.Owner();
        // The animator's object is bound, not the animator; without an owner this passes null.
        director.SetGenericBinding(*track, owner.get());
        BindTrackAnimation(*track, aObj);
        return;
    }
    Log::Warn("bind object {0} to timeline track failed, track {1} was not found", aObj.ToString(), aTrack);
}

void TimelineUtils::BindTrackAnimation(Engine::TrackAsset& aTrack, Engine::Animator& aAnim) {
    const auto controller = aAnim.Controller();
    // Without a controller the list is empty and the track's clips stay as they are.
    const auto clips =
        controller ? controller->AnimationClips() : std::vector<std::shared_ptr<Engine::AnimationClip>>();
    for (const auto& clip : aTrack.Clips) {
        auto* asset = clip ? dynamic_cast<Engine::AnimationPlayableAsset*>(clip->Asset.get()) : nullptr;
        if (!asset || !asset->Clip()) continue;
        for (const auto& candidate : clips)
            if (candidate && candidate->Name() == asset->Clip()->Name()) {
                // Only names are compared; a clip with no namesake in the controller keeps its
                // own.
                asset->Clip(candidate);
                break;
            }
    }
}

std::shared_ptr<Engine::SceneObject> TimelineUtils::BoundSceneObject(Engine::SceneObject& aOwner,
                                                                     Engine::TrackAsset& aTrack) {
    const auto director = aOwner.Get<Engine::PlayableDirector>();
    if (!director) return nullptr;
    // The mixers write a null result to their clips as well, which then do nothing.
    return std::dynamic_pointer_cast<Engine::SceneObject>(director->GetGenericBinding(&aTrack));
}

}  // namespace Quorvalin::Framework
