#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "platform/engine/animation/AnimationCurve.h"
#include "platform/engine/animation/ClipWrapMode.h"
#include "platform/engine/scene/SceneObject.h"

namespace Engine {

/// Curves that move the objects of a hierarchy over time: an asset shared by every player of it.
///
/// Each curve drives one property of the object at a path below the animated root (names joined by
/// '/'; empty for the root itself). Properties: "LocalPosition.x", ".y", ".z", "LocalEulerAngles.x",
/// ".y", ".z" (degrees), "LocalScale.x", ".y", ".z", and "Active" (the object's own active flag, on
/// at 0.5 and above). The JSON form is in docs/formats/animation.md. Main thread only.
class AnimationClip : public Object {
public:
    explicit AnimationClip(std::string aName = "clip");

    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY void Name(const std::string& aName) { mName = aName; }
    /// Seconds; by default the time of the last key of any curve. Setting it fixes it.
    QV_PROPERTY float Length() const;
    QV_PROPERTY void Length(float aSeconds) { mLength = aSeconds; }
    /// How players of this clip go on past its end, unless they say otherwise. Default Once.
    QV_PROPERTY ClipWrapMode WrapMode() const { return mWrapMode; }
    QV_PROPERTY void WrapMode(ClipWrapMode aMode) { mWrapMode = aMode; }
    QV_PROPERTY bool IsLooping() const {
        return mWrapMode == ClipWrapMode::Loop || mWrapMode == ClipWrapMode::PingPong;
    }

    /// Sets (or, with a curve without keys, removes) the curve of a property of the object at `aPath`.
    /// False, with a warning, for a property name not listed above.
    bool SetCurve(const std::string& aPath, const std::string& aProperty, const AnimationCurve& aCurve);
    void ClearCurves() { mBindings.clear(); }
    QV_PROPERTY int CurveCount() const { return static_cast<int>(mBindings.size()); }

    /// Poses the hierarchy under `aRoot` as the clip has it `aSeconds` in (not wrapped). Paths that
    /// name no object are passed over.
    void SampleAnimation(SceneObject& aRoot, float aSeconds) const;
    /// Time within the clip that `aSeconds` of playing reach under `aMode`.
    float WrapTime(float aSeconds, ClipWrapMode aMode) const;

    /// A clip from its JSON text; null, with a warning naming `aSourceName`, when the text is not one.
    static std::shared_ptr<AnimationClip> FromJson(const std::string& aText, const std::string& aSourceName = "clip");

private:
    enum class Channel { PositionX, PositionY, PositionZ, EulerX, EulerY, EulerZ, ScaleX, ScaleY, ScaleZ, Active };
    struct Binding {
        std::string path;
        Channel channel;
        AnimationCurve curve;
    };
    static std::optional<Channel> ChannelOf(const std::string& aProperty);

    std::string mName;
    float mLength = -1;  // below 0: from the curves
    ClipWrapMode mWrapMode = ClipWrapMode::Once;
    std::vector<Binding> mBindings;
};

}  // namespace Engine
