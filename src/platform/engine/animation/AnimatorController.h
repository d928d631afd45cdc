#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Object.h"
#include "platform/engine/animation/AnimatorState.h"
#include "platform/engine/animation/AnimatorTransition.h"

namespace Engine {

/// The states, parameters and transitions that Animators follow: an asset shared by every animator
/// that uses it. The JSON form is in docs/formats/animation.md. Main thread only.
class AnimatorController : public Object {
public:
    explicit AnimatorController(std::string aName = "controller");

    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY void Name(const std::string& aName) { mName = aName; }
    /// In order; the first is the default state unless DefaultState names another.
    std::vector<std::shared_ptr<AnimatorState>> States;
    /// Empty: the first state.
    std::string DefaultState;
    /// Bool parameters and their values when an animator starts.
    std::map<std::string, bool> BoolParameters;
    /// Checked before the current state's own, from whatever state.
    std::vector<AnimatorTransition> AnyStateTransitions;

    /// Adds a state of that name (replacing one of the same name) and returns it.
    std::shared_ptr<AnimatorState> AddState(const std::string& aName, const std::shared_ptr<AnimationClip>& aClip);
    /// Null when none has that name.
    std::shared_ptr<AnimatorState> FindState(const std::string& aName) const;
    /// The default state; null without states.
    std::shared_ptr<AnimatorState> StartState() const;
    /// Every clip the states play, each once, in state order.
    QV_PROPERTY std::vector<std::shared_ptr<AnimationClip>> AnimationClips() const;

    /// A controller from its JSON text, with the clips it names taken from `aClips` (by clip name);
    /// null, with a warning naming `aSourceName`, when the text is not one. Behaviours are made by
    /// registered type name with their fields.
    static std::shared_ptr<AnimatorController> FromJson(const std::string& aText,
                                                        const std::vector<std::shared_ptr<AnimationClip>>& aClips,
                                                        const std::string& aSourceName = "controller");

private:
    std::string mName;
};

}  // namespace Engine
