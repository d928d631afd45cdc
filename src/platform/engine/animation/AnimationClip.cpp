/*
 * Stores animation curves as bindings of object path, channel and curve, and poses a hierarchy
 * from them. FromJson checks a text and fills a clip through SetCurve; a player's time can be
 * folded into the clip by WrapTime and then given to SampleAnimation, which does not wrap it.
 * ChannelOf is the single list of property names, used by both FromJson and SetCurve.
 */
#include "platform/engine/animation/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {

AnimationClip::AnimationClip(std::string aName) : mName(std::move(aName)) {}

float AnimationClip::Length() const {
    // A negative mLength means no fixed length; a fixed length of 0 counts as set and is returned
    // as it is.
    if (mLength >= 0) return mLength;
    float length = 0;
    for (const auto& b : mBindings) length = std::max(length, b.curve.Duration());
    return length;
}

std::optional<AnimationClip::Channel> AnimationClip::ChannelOf(const std::string& aProperty) {
    static const std::map<std::string, Channel> kChannels = {
        {"LocalPosition.x", Channel::PositionX}, {"LocalPosition.y", Channel::PositionY},
        {"LocalPosition.z", Channel::PositionZ}, {"LocalEulerAngles.x", Channel::EulerX},
        {"LocalEulerAngles.y", Channel::EulerY}, {"LocalEulerAngles.z", Channel::EulerZ},
        {"LocalScale.x", Channel::ScaleX},       {"LocalScale.y", Channel::ScaleY},
        {"LocalScale.z", Channel::ScaleZ},       {"Active", Channel::Active},
    };
    auto it = kChannels.find(aProperty);
    if (it == kChannels.end()) return std::nullopt;
    return it->second;
}

bool AnimationClip::SetCurve(const std::string& aPath, const std::string& aProperty, const AnimationCurve& aCurve) {
    auto channel = ChannelOf(aProperty);
    if (!channel) {
        EngineLog::Warning("clip '" + mName + "': no property '" + aProperty + "' to animate");
        return false;
    }
    // Dropping the old binding first keeps at most one curve per path and channel. A curve without
    // keys stops there, which is how a curve is removed.
    std::erase_if(mBindings, [&](const Binding& b) { return b.path == aPath && b.channel == *channel; });
    if (!aCurve.Keys.empty()) mBindings.push_back({aPath, *channel, aCurve});
    return true;
}

float AnimationClip::WrapTime(float aSeconds, ClipWrapMode aMode) const {
    const float length = Length();
    // A clip without length has only time 0; this also keeps fmod below from dividing by zero.
    if (length <= 0) return 0;
    switch (aMode) {
        case ClipWrapMode::Loop: {
            // fmod keeps the sign of its first argument, so negative time is shifted up by one
            // length: with length 2, 5 gives 1 and -0.5 gives 1.5. Exactly 2 gives 0, not the end.
            const float t = std::fmod(aSeconds, length);
            return t < 0 ? t + length : t;
        }
        case ClipWrapMode::PingPong: {
            // One cycle runs there and back, so it lasts twice the length. With length 2, 3
            // seconds fold to 4 - 3 = 1, and 5 seconds are 1 into the next cycle.
            float t = std::fmod(std::abs(aSeconds), 2 * length);
            return t > length ? 2 * length - t : t;
        }
        case ClipWrapMode::Once:
        case ClipWrapMode::ClampForever:
            break;
    }
    return std::clamp(aSeconds, 0.0f, length);
}

// Works in two passes: first it looks up the targets and evaluates the curves, then it writes to
// the objects. No path lookup therefore sees a hierarchy this call has half changed, and the
// channels of one object are merged before they are written.
void AnimationClip::SampleAnimation(SceneObject& aRoot, float aSeconds) const {
    struct Pose {
        std::optional<float> values[9];
        std::optional<bool> active;
    };
    std::map<Transform*, Pose> poses;  // each object is posed once, with all its channels
    // The map sorts by pointer value, which can differ between runs; this list keeps the order in
    // which the bindings first name the targets.
    std::vector<Transform*> order;
    for (const auto& b : mBindings) {
        Transform* target = b.path.empty() ? &aRoot.GetTransform() : aRoot.GetTransform().Find(b.path);
        if (!target) continue;
        auto [it, added] = poses.try_emplace(target);
        if (added) order.push_back(target);
        const float value = b.curve.Evaluate(aSeconds);
        // Active must be split off here: its enum value is 9, one past the end of `values`. The
        // other channels use their enum value as index, so the order of Channel is fixed: position
        // at 0, Euler angles at 3, scale at 6.
        if (b.channel == Channel::Active)
            it->second.active = value >= 0.5f;
        else
            it->second.values[static_cast<int>(b.channel)] = value;
    }
    for (Transform* target : order) {
        const Pose& pose = poses[target];
        // Overwrites only the axes that have a curve. With a curve on LocalPosition.y alone, x and
        // z keep what the object has now.
        auto apply = [&](Vector3 aCurrent, int aFirst) {
            if (pose.values[aFirst]) aCurrent.x = *pose.values[aFirst];
            if (pose.values[aFirst + 1]) aCurrent.y = *pose.values[aFirst + 1];
            if (pose.values[aFirst + 2]) aCurrent.z = *pose.values[aFirst + 2];
            return aCurrent;
        };
        // Tells whether a group of three has a curve at all, so that an unanimated position,
        // rotation or scale is never written back.
        auto any = [&](int aFirst) {
            return pose.values[aFirst] || pose.values[aFirst + 1] || pose.values[aFirst + 2];
        };
        if (any(0)) target->LocalPosition(apply(target->LocalPosition(), 0));
        if (any(3)) target->LocalEulerAngles(apply(target->LocalEulerAngles(), 3));
        if (any(6)) target->LocalScale(apply(target->LocalScale(), 6));
        if (pose.active) {
            auto owner = target->Owner();
            // SetActive is called only on a change, so sampling every frame does not repeat it.
            if (owner && owner->ActiveSelf() != *pose.active) owner->SetActive(*pose.active);
        }
    }
}

// Builds the clip step by step and gives it up at the first error, so the caller gets a complete
// clip or null, never a part of one.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const std::string& aText, const std::string& aSourceName) {
    using nlohmann::json;
    auto refuse = [&](const std::string& aWhy) {
        EngineLog::Warning("clip " + aSourceName + ": " + aWhy);
        return nullptr;
    };
    // With exceptions turned off, broken syntax gives a discarded value, which is no object; the
    // next check catches it together with arrays and plain values.
    const json doc = json::parse(aText, nullptr, false);
    if (!doc.is_object()) return refuse("not a JSON object");
    auto clip = std::make_shared<AnimationClip>(doc.value("name", aSourceName));
    if (doc.contains("length")) {
        if (!doc["length"].is_number()) return refuse("'length' is not a number");
        // A negative number leaves the length to be taken from the curves, as if the entry were
        // absent.
        clip->Length(doc["length"].get<float>());
    }
    if (doc.contains("wrapMode")) {
        static const std::map<std::string, ClipWrapMode> kModes = {{"Once", ClipWrapMode::Once},
                                                                   {"Loop", ClipWrapMode::Loop},
                                                                   {"PingPong", ClipWrapMode::PingPong},
                                                                   {"ClampForever", ClipWrapMode::ClampForever}};
        // A value that is not a string is sent to end() and refused like an unknown name.
        auto it = doc["wrapMode"].is_string() ? kModes.find(doc["wrapMode"].get<std::string>()) : kModes.end();
        if (it == kModes.end()) return refuse("unknown 'wrapMode'");
        clip->WrapMode(it->second);
    }
    // A missing 'curves' counts as an empty list and gives a valid clip without bindings.
    const json curves = doc.value("curves", json::array());
    if (!curves.is_array()) return refuse("'curves' is not an array");
    for (const auto& entry : curves) {
        if (!entry.is_object() || !entry.value("property", json()).is_string() ||
            !entry.value("keys", json()).is_array())
            return refuse("a curve needs 'property' and 'keys'");
        AnimationCurve curve;
        bool pairs = false;
        for (const auto& key : entry["keys"]) {
            Keyframe k;
            if (key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_number()) {
                k.Time = key[0].get<float>();
                k.Value = key[1].get<float>();
                pairs = true;
            } else if (key.is_object() && key.value("time", json()).is_number() &&
                       key.value("value", json()).is_number()) {
                k.Time = key["time"].get<float>();
                k.Value = key["value"].get<float>();
                k.InTangent = key.value("in", 0.0f);
                k.OutTangent = key.value("out", 0.0f);
            } else {
                return refuse("a key is [time, value] or {\"time\", \"value\", \"in\", \"out\"}");
            }
            curve.Keys.push_back(k);
        }
        // One pair among the keys is enough: the tangents between neighbours are then computed for
        // the whole curve, over any given in object keys.
        if (pairs) {
            // Keys given as pairs make straight segments.
            auto& keys = curve.Keys;
            for (size_t i = 0; i + 1 < keys.size(); ++i) {
                const float span = keys[i + 1].Time - keys[i].Time;
                // The slope is value per second: keys [0, 0] and [2, 6] give 3. Two keys at the
                // same time would divide by zero and get 0 instead. An inner key may end up with
                // different in and out tangents, which makes the corner.
                const float slope = span > 0 ? (keys[i + 1].Value - keys[i].Value) / span : 0;
                keys[i].OutTangent = slope;
                keys[i + 1].InTangent = slope;
            }
        }
        const std::string property = entry["property"].get<std::string>();
        // SetCurve would only warn and go on without the curve; checking here refuses the whole
        // clip.
        if (!ChannelOf(property)) return refuse("no property '" + property + "' to animate");
        // Without 'path' the curve drives the root. A later entry for the same path and property
        // replaces the earlier one.
        clip->SetCurve(entry.value("path", std::string()), property, curve);
    }
    return clip;
}

}  // namespace Engine
