#include "platform/engine/timeline/TimelineAsset.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "base/TypeInfo.h"
#include "base/Variant.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/timeline/AnimationPlayableAsset.h"
#include "platform/engine/timeline/SignalTrack.h"

namespace Engine {

double TimelineAsset::Duration() const {
    if (mDuration >= 0) return mDuration;
    double end = 0;
    for (const auto& t : Tracks)
        if (t) end = std::max(end, t->End());
    return end;
}

std::vector<PlayableBinding> TimelineAsset::Outputs() const {
    std::vector<PlayableBinding> outputs;
    outputs.reserve(Tracks.size());
    for (const auto& t : Tracks) outputs.push_back({t ? t->Name() : std::string(), t});
    return outputs;
}

namespace {

using nlohmann::json;

/// Fills `aTarget`'s members from the `fields` object through the type registry; a member that is
/// missing or refuses its value goes to `aRefuse`.
template <class Refuse>
void ApplyFields(Object& aTarget, const json& aFields, const Refuse& aRefuse) {
    if (!aFields.is_object()) {
        aRefuse("'fields' is not an object");
        return;
    }
    const TypeInfo& type = aTarget.GetType();
    for (const auto& [name, value] : aFields.items()) {
        const MemberInfo* member = type.FindMember(name);
        if (!member || member->isStatic || !member->set || !member->set(&aTarget, Variant::FromJson(value)))
            aRefuse(type.FullName() + " takes no field '" + name + "' of " + value.dump());
    }
}

/// A new instance of the registered type named by `aEntry["type"]` that is a `Base`; null otherwise.
template <class Base>
std::shared_ptr<Base> Make(const json& aEntry) {
    if (!aEntry.is_object() || !aEntry.value("type", json()).is_string()) return nullptr;
    const TypeInfo* type = TypeRegistry::Find(aEntry["type"].get<std::string>());
    return type ? std::dynamic_pointer_cast<Base>(type->CreateInstance()) : nullptr;
}

double Number(const json& aEntry, const char* aKey, double aDefault) {
    const json value = aEntry.value(aKey, json());
    return value.is_number() ? value.get<double>() : aDefault;
}

}  // namespace

std::shared_ptr<TimelineAsset> TimelineAsset::FromJson(const std::string& aText,
                                                       const std::vector<std::shared_ptr<AnimationClip>>& aClips,
                                                       const std::string& aSourceName) {
    bool failed = false;
    auto refuse = [&](const std::string& aWhy) {
        EngineLog::Warning("timeline " + aSourceName + ": " + aWhy);
        failed = true;
    };
    const json doc = json::parse(aText, nullptr, false);
    if (!doc.is_object() || !doc.value("tracks", json()).is_array()) {
        refuse("not a JSON object with 'tracks'");
        return nullptr;
    }
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->Name(doc.value("name", json()).is_string() ? doc["name"].get<std::string>() : aSourceName);
    timeline->Duration(Number(doc, "duration", -1));
    for (const auto& t : doc["tracks"]) {
        auto track = Make<TrackAsset>(t);
        if (!track) {
            refuse("a track needs the 'type' of a registered track");
            continue;
        }
        if (t.value("name", json()).is_string()) track->Name(t["name"].get<std::string>());
        track->Muted = t.value("muted", json()).is_boolean() && t["muted"].get<bool>();
        if (t.contains("fields")) ApplyFields(*track, t["fields"], refuse);
        const json clips = t.value("clips", json::array());
        if (!clips.is_array()) refuse("clips of track '" + track->Name() + "' are not an array");
        for (const auto& c : clips.is_array() ? clips : json::array()) {
            if (!c.is_object()) {
                refuse("a clip is not an object");
                continue;
            }
            std::shared_ptr<PlayableAsset> asset;
            if (c.contains("animation")) {
                const std::string name =
                    c.value("animation", json()).is_string() ? c["animation"].get<std::string>() : "";
                std::shared_ptr<AnimationClip> animation;
                for (const auto& a : aClips)
                    if (a && a->Name() == name) animation = a;
                if (!animation) refuse("no animation '" + name + "'");
                auto playable = std::make_shared<AnimationPlayableAsset>();
                playable->Clip(animation);
                asset = playable;
            } else if (c.contains("asset")) {
                asset = Make<PlayableAsset>(c["asset"]);
                if (!asset) {
                    refuse("a clip asset needs the 'type' of a registered playable asset");
                    continue;
                }
                ApplyFields(*asset, c["asset"].value("fields", json::object()), refuse);
            }
            const double start = Number(c, "start", 0);
            double duration = Number(c, "duration", -1);
            if (duration < 0) {
                auto* animation = dynamic_cast<AnimationPlayableAsset*>(asset.get());
                duration = animation && animation->Clip() ? animation->Clip()->Length() : 1;
            }
            auto clip = track->CreateClip(asset, start, duration);
            if (c.value("name", json()).is_string()) clip->DisplayName = c["name"].get<std::string>();
        }
        if (t.contains("markers")) {
            auto* signals = dynamic_cast<SignalTrack*>(track.get());
            const json& markers = t["markers"];
            if (!signals || !markers.is_array()) {
                refuse("markers belong to a signal track, as an array");
            } else {
                for (const auto& m : markers) {
                    if (!m.is_object() || !m.value("signal", json()).is_string()) {
                        refuse("a marker needs 'signal'");
                        continue;
                    }
                    signals->Markers.push_back({Number(m, "time", 0), m["signal"].get<std::string>()});
                }
            }
        }
        timeline->Tracks.push_back(std::move(track));
    }
    if (failed) return nullptr;
    return timeline;
}

}  // namespace Engine
